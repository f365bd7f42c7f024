/*
 * Keeps a box as its centre and half size and derives the corners on demand; growing and testing
 * work on those corners, and growth converts back through SetMinMax.
 */
#pragma once
#include <algorithm>

#include "engine/math/Vec3.h"

namespace engine {

/// An axis-aligned box in world or mesh space: centre and half sizes. A plain value.
struct Bounds {
    Vec3 center;
    Vec3 extents;
    constexpr Bounds() = default;
    constexpr Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    // Expects lo <= hi on each axis, as nothing swaps them. On one axis, 1 and 5 give centre 3 and
    // extent 2.
    void SetMinMax(Vec3 lo, Vec3 hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    /// Grows the box to hold p.
    void Encapsulate(Vec3 p) {
        Vec3 lo = min(), hi = max();
        SetMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                  {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
    void Encapsulate(const Bounds& b) {
        // Two opposite corners are enough, since both boxes are axis-aligned.
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    bool Contains(Vec3 p) const {
        Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    bool Intersects(const Bounds& b) const {
        Vec3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
        // The ranges must meet on all three axes; boxes that only touch count as intersecting.
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
};

}  // namespace engine
