/*
 * Registers a world label with RenderRegistry for as long as it lives and measures its text block
 * by splitting the string at newlines. Nothing is cached, so a change to a public field shows in
 * the next measurement.
 */
#include "TextMesh.h"

#include <algorithm>

#include "engine/render/RenderRegistry.h"

namespace engine {

TextMesh::TextMesh() { RenderRegistry<TextMesh>::Add(this); }

TextMesh::~TextMesh() { RenderRegistry<TextMesh>::Remove(this); }

const std::vector<TextMesh*>& TextMesh::All() { return RenderRegistry<TextMesh>::list(); }

int TextMesh::LineCount() const {
    if (text.empty()) return 0;
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

float TextMesh::Width() const {
    const Font* f = font ? font.get() : nullptr;
    float em = EmSize(), widest = 0.0f;
    size_t start = 0;
    // The <= also measures an empty last line: "ab\n" has pieces at 0 and 3, then start is 4.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        widest = std::max(widest, Font::MeasureWidth(f, std::string_view(text).substr(start, end - start), em));
        start = end + 1;
    }
    return widest;
}

float TextMesh::Height() const {
    const Font* f = font ? font.get() : nullptr;
    return static_cast<float>(LineCount()) * Font::LineHeight(f, EmSize()) * lineSpacing;
}

}  // namespace engine
