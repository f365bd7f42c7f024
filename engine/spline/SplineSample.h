#pragma once
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

/// One evaluated point of a SplineCurve: where it is, which way the curve runs there, and how
/// far along it lies. A plain value; copy freely.
struct SplineSample {
    Vec3 position{};
    /// Unit tangent in the direction of travel (toward percent 1).
    Vec3 forward{0, 0, 1};
    /// Unit vector perpendicular to forward, as close to world up as the curve allows.
    Vec3 up{0, 1, 0};
    /// Unit vector to the right of the direction of travel (left-handed: Cross(up, forward)).
    Vec3 right{1, 0, 0};
    /// Fraction of the curve's length from its start, 0..1.
    double percent = 0.0;
    /// World units along the curve from its start.
    float distance = 0.0f;

    /// The point `sideways` units to the right of this one (negative: to the left), across the
    /// curve: where an object that far off the centre line stands at this distance.
    Vec3 Beside(float sideways) const { return position + right * sideways; }
    /// How far p lies to the right of this point, across the curve (negative: to the left);
    /// Beside's inverse for a point level with the curve.
    float SidewaysOf(Vec3 p) const { return Vec3::Dot(p - position, right); }

    /// The orientation that looks along forward with up.
    Quat rotation() const { return Quat::LookRotation(forward, up); }
};

}  // namespace engine
