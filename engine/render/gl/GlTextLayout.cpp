/*
 * Breaks text into lines, then gives each visible glyph a pen position in the box. A first walk
 * measures code points and records each line as a byte range with its width; the block's size is
 * known only after that, so a second walk places the block by its anchor and aligns the lines
 * inside it. Both walks take advances from the atlas in ems and scale them by size. The returned
 * list is a member that the next call overwrites, so callers use it up first.
 */
#include "GlTextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine {

const std::vector<GlTextLayout::Placed>& GlTextLayout::Layout(GlFontAtlas& atlas, std::string_view text, float size,
                                                              float boxW, float boxH, int anchor, float lineSpacing,
                                                              bool wrap, int hAlign) {
    lines_.clear();
    placed_.clear();
    // Break into lines: hard breaks always, soft breaks at the last space that still fits.
    size_t lineStart = 0, lastSpace = std::string_view::npos;
    float width = 0, widthAtSpace = 0;
    for (size_t i = 0; i < text.size();) {
        size_t at = i;
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            lines_.push_back({lineStart, at, width});
            lineStart = i;
            width = 0;
            lastSpace = std::string_view::npos;
            continue;
        }
        float adv = atlas.Get(cp).advance * size;
        if (cp == ' ') {
            lastSpace = at;
            widthAtSpace = width;
        }
        // Half a unit of slack keeps rounding from wrapping text that just fits. Requiring width >
        // 0 stops a glyph wider than the box from leaving an empty line before it.
        if (wrap && boxW > 0 && width + adv > boxW + 0.5f && width > 0) {
            if (lastSpace != std::string_view::npos && lastSpace > lineStart) {
                lines_.push_back({lineStart, lastSpace, widthAtSpace});
                lineStart = lastSpace + 1;
                // Re-measure what moved to the new line.
                width = 0;
                for (size_t k = lineStart; k < at;) width += atlas.Get(NextCodepoint(text, k)).advance * size;
            } else {
                lines_.push_back({lineStart, at, width});
                lineStart = at;
                width = 0;
            }
            lastSpace = std::string_view::npos;
        }
        width += adv;
    }
    // The last line has no break to close it; empty text also ends here, as one line of zero
    // width.
    lines_.push_back({lineStart, text.size(), width});

    float lineH = atlas.lineHeight() * size * lineSpacing;
    blockW_ = 0;
    for (auto& l : lines_) blockW_ = std::max(blockW_, l.width);
    blockH_ = lineH * static_cast<float>(lines_.size());
    // Anchor 5 gives row 1 and column 2, the middle right.
    int row = std::clamp(anchor, 0, 8) / 3, col = std::clamp(anchor, 0, 8) % 3;
    if (hAlign < 0) hAlign = col;
    // The block's top edge.
    float top = row == 0 ? boxH : (row == 1 ? (boxH + blockH_) * 0.5f : blockH_);
    // In a box of zero width this goes negative: a centred block 40 wide starts at -20, so it
    // straddles the origin.
    float blockLeft = col == 0 ? 0.0f : (col == 1 ? (boxW - blockW_) * 0.5f : boxW - blockW_);
    // Glyphs sit with the line's ascent under the top and the descent above its bottom; the
    // extra gap goes evenly above and below so single lines look centred.
    float gap = (lineH - (atlas.ascent() - atlas.descent()) * size) * 0.5f;
    for (size_t li = 0; li < lines_.size(); ++li) {
        const Line& l = lines_[li];
        float baseline = top - lineH * static_cast<float>(li) - gap - atlas.ascent() * size;
        float x = blockLeft + (hAlign == 0 ? 0.0f : (hAlign == 1 ? (blockW_ - l.width) * 0.5f : blockW_ - l.width));
        for (size_t i = l.begin; i < l.end;) {
            const GlFontAtlas::Glyph& g = atlas.Get(NextCodepoint(text, i));
            if (g.visible) placed_.push_back({&g, x, baseline});
            x += g.advance * size;
        }
    }
    return placed_;
}

}  // namespace engine
