#pragma once
// Rotations. Conventions the game's formulas rely on:
// - The world is left-handed (+x right, +y up, +z forward); a positive angle about +y turns
//   forward toward +x (right), a positive angle about +x turns forward down.
// - Euler(x, y, z) in degrees applies z first, then x, then y: q = qy * qx * qz.
//   eulerAngles returns each angle in [0, 360).
// - Lerp is the normalized blend: component-wise interpolation along the shorter arc
//   (the sign of the target is flipped when the dot product is negative), then normalized,
//   with the factor clamped to [0, 1]. Slerp follows the arc at constant speed.
// - LookRotation(forward, up) turns +z onto forward and keeps up as close to up as it can.
#include <cmath>

#include "Vec3.h"

namespace engine {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(float x, float y, float z);
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    /// The sine and cosine of half an angle in degrees, which is what Euler turns by. A pose
    /// that holds one angle still while another swings works its pair out once: Euler of the
    /// pairs equals Euler of the angles, bit for bit.
    struct HalfTurn {
        float s, c;
    };
    static HalfTurn Half(float degrees);
    static Quat Euler(HalfTurn x, HalfTurn y, HalfTurn z);
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat FromToRotation(Vec3 from, Vec3 to);
    static Quat Lerp(Quat a, Quat b, float t);
    static Quat Slerp(Quat a, Quat b, float t);
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
    static Quat Inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle in degrees between two orientations.
    static float Angle(Quat a, Quat b);

    // Inline: world rotations and every local rotation set go through it, and the call cost
    // as much as the work.
    Quat normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        if (m < 1e-12f) return identity();
        return {x / m, y / m, z / m, w / m};
    }
    Vec3 eulerAngles() const;
    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const;
    /// Same orientation within the engine's tolerance (q and -q are the same rotation).
    bool operator==(Quat o) const { return Dot(*this, o) > 0.999999f || Dot(*this, o) < -0.999999f; }
    bool operator!=(Quat o) const { return !(*this == o); }
};

}  // namespace engine
