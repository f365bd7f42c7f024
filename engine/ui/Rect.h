#pragma once
#include <algorithm>

#include "engine/math/Vec2.h"

namespace engine {

/// An axis-aligned rectangle: x, y is the minimum corner (bottom left on screen), width and
/// height grow right and up. Used for rect-transform rectangles and screen-pixel areas.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges count as inside, so a tap on the border of a button still hits it.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    /// The common area, or an empty rectangle at the overlap's corner when there is none.
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
        float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        return MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
    bool operator==(const Rect& o) const { return min() == o.min() && size() == o.size(); }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

}  // namespace engine
