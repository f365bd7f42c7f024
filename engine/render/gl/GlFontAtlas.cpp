#include "GlFontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstring>

#include "../../core/Log.h"
#include "../../ui/Font.h"
#include "GlContext.h"

namespace engine {

namespace {
constexpr int kEmPixels = 48;
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
constexpr float kDistScale = 128.0f / kPadding;
}  // namespace

GlFontAtlas* GlFontAtlas::For(const Font* font) {
    std::shared_ptr<Font> fallback;
    if (!font || font->data().empty()) {
        fallback = Font::Default();
        if (!fallback || fallback->data().empty()) {
            static bool warned = false;
            if (!warned) Log::Warning("Text: no font file available, text is not drawn");
            warned = true;
            return nullptr;
        }
        font = fallback.get();
    }
    if (font->rendererData) return static_cast<GlFontAtlas*>(font->rendererData.get());
    auto atlas = std::shared_ptr<GlFontAtlas>(new GlFontAtlas());
    if (!atlas->Init(font->data())) {
        Log::Warning("Text: font " + font->path + " cannot be read, text is not drawn");
        return nullptr;
    }
    atlas->data_ = &font->data();
    // The font invites the renderer to give its layout the real advances, so best-fit sizes
    // measured headless and the drawn text agree.
    auto* editable = const_cast<Font*>(font);
    editable->asciiAdvanceEm.assign(128, 0.0f);
    for (uint32_t c = 32; c < 127; ++c) editable->asciiAdvanceEm[c] = atlas->Get(c).advance;
    font->rendererData = atlas;
    return atlas.get();
}

GlFontAtlas::~GlFontAtlas() {
    if (texture_ && GlContext::live && textureGeneration_ == GlContext::generation) glDeleteTextures(1, &texture_);
}

bool GlFontAtlas::Init(const std::vector<unsigned char>& data) {
    auto info = std::make_shared<stbtt_fontinfo>();
    int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(info.get(), data.data(), offset)) return false;
    scale_ = stbtt_ScaleForMappingEmToPixels(info.get(), static_cast<float>(kEmPixels));
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(info.get(), &a, &d, &g);
    float em = scale_ / kEmPixels;
    ascent_ = a * em;
    descent_ = d * em;
    lineGap_ = g * em;
    spreadEm_ = static_cast<float>(kPadding) / kEmPixels;
    info_ = info;
    pixels_.assign(static_cast<size_t>(size_) * size_, 0);
    return true;
}

bool GlFontAtlas::Rasterise(uint32_t cp, Glyph& g) {
    auto* info = static_cast<stbtt_fontinfo*>(info_.get());
    if (stbtt_FindGlyphIndex(info, static_cast<int>(cp)) == 0 && cp != ' ') return false;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info, static_cast<int>(cp), &adv, &lsb);
    g.advance = adv * scale_ / kEmPixels;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bmp =
        stbtt_GetCodepointSDF(info, scale_, static_cast<int>(cp), kPadding, kOnEdge, kDistScale, &w, &h, &xoff, &yoff);
    if (!bmp || w <= 0 || h <= 0) {
        if (bmp) stbtt_FreeSDF(bmp, nullptr);
        g.visible = false;
        return true;  // a space: advance only
    }
    if (penX_ + w + 1 >= size_) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 >= size_) {
        stbtt_FreeSDF(bmp, nullptr);
        if (!full_) Log::Warning("Text: glyph atlas full; further characters are not drawn");
        full_ = true;
        g.visible = false;
        return true;
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels_[static_cast<size_t>(penY_ + y) * size_ + penX_], bmp + static_cast<size_t>(y) * w,
                    static_cast<size_t>(w));
    stbtt_FreeSDF(bmp, nullptr);
    float inv = 1.0f / kEmPixels;
    g.x0 = xoff * inv;
    g.x1 = (xoff + w) * inv;
    g.y1 = -yoff * inv;
    g.y0 = -(yoff + h) * inv;
    g.u0 = static_cast<float>(penX_) / size_;
    g.u1 = static_cast<float>(penX_ + w) / size_;
    g.v0 = static_cast<float>(penY_) / size_;
    g.v1 = static_cast<float>(penY_ + h) / size_;
    g.visible = true;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    dirty_ = true;
    return true;
}

const GlFontAtlas::Glyph& GlFontAtlas::Get(uint32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (!Rasterise(cp, g)) {
        if (cp != '?') {
            const Glyph& q = Get('?');
            return glyphs_.emplace(cp, q).first->second;
        }
    }
    return glyphs_.emplace(cp, g).first->second;
}

float GlFontAtlas::Measure(std::string_view text) {
    float w = 0;
    for (size_t i = 0; i < text.size();) w += Get(NextCodepoint(text, i)).advance;
    return w;
}

GLuint GlFontAtlas::Texture() {
    if (texture_ && textureGeneration_ != GlContext::generation) {
        texture_ = 0;  // made in a context that is gone
        dirty_ = true;
    }
    if (!texture_) {
        glGenTextures(1, &texture_);
        textureGeneration_ = GlContext::generation;
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
        dirty_ = false;
        return texture_;
    }
    if (dirty_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Only the rows glyphs were added to since the start of the atlas need to go up.
        int rows = std::min(size_, penY_ + rowHeight_ + 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size_, rows, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
        dirty_ = false;
    }
    return texture_;
}

}  // namespace engine
