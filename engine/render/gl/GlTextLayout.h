#pragma once
#include <string_view>
#include <vector>

#include "GlFontAtlas.h"

namespace engine {

/// Lays text out in a box: lines split at newlines and, when wrapping, at spaces that would
/// cross the box's width; the block placed by one of the nine anchors (0 upper left .. 8 lower
/// right, rows first, as TextAnchor); each line aligned left, centre or right. Coordinates are
/// in the box's units with the origin at its bottom left, y up. Reuses its buffers.
class GlTextLayout {
public:
    struct Placed {
        const GlFontAtlas::Glyph* glyph;
        float x, y;  // pen position on the baseline
    };
    /// hAlign: 0 left, 1 centre, 2 right; -1 takes it from the anchor's column.
    const std::vector<Placed>& Layout(GlFontAtlas& atlas, std::string_view text, float size, float boxW, float boxH,
                                      int anchor, float lineSpacing, bool wrap, int hAlign = -1);
    /// Size of the last layout's block.
    float blockWidth() const { return blockW_; }
    float blockHeight() const { return blockH_; }

private:
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines_;
    std::vector<Placed> placed_;
    float blockW_ = 0, blockH_ = 0;
};

}  // namespace engine
