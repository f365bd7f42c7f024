/*
 * Supplies the small by-value vector arithmetic that positions, directions and scales are computed
 * with. Operators work per component, and the static helpers build on them and on the length
 * functions. Divisions by a computed length are guarded, so degenerate input yields a defined
 * fallback instead of NaN. Equality is approximate, which makes it unsuitable for detecting tiny
 * changes.
 */
#pragma once
#include <cmath>

#include "Mathf.h"
#include "Maths.h"

namespace engine {

/// A float triple in world units. The world is left-handed: +x right, +y up, +z forward.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    // A length of 1e-5 or less, or a NaN length, gives the zero vector, so the result is not
    // always of unit length.
    Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vec3{};
    }
    /// Equal when closer than 0.00001, the tolerance game code relies on.
    bool operator==(Vec3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    // A NaN component makes the tolerance test fail, so such a vector differs even from itself.
    bool operator!=(Vec3 o) const { return !(*this == o); }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: Cross(right, up) is forward, and swapping the arguments negates it.
    static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    /// Blend with the factor clamped to [0, 1].
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    // Extrapolates outside [0, 1]: from x = 0 to x = 10, t = 1.5 gives 15.
    static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    /// Moves current toward target by at most maxDelta and lands exactly on it.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        Vec3 d = target - current;
        float m = d.magnitude();
        // The zero test matters when maxDelta is negative: without it, coincident points would
        // divide 0 by 0.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static Vec3 ClampMagnitude(Vec3 v, float maxLen) {
        float m = v.magnitude();
        // Keeps the direction: (3, 4, 0) has length 5, so a limit of 2 gives (1.2, 1.6, 0).
        return m > maxLen && m > 0 ? v / m * maxLen : v;
    }
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 n) {
        float s = Dot(n, n);
        // Dividing by Dot(n, n) lets n have any length; a near-zero n defines no plane and leaves
        // v unchanged.
        return s < 1e-12f ? v : v - n * (Dot(v, n) / s);
    }
    /// Unsigned angle between two directions in degrees.
    static float Angle(Vec3 a, Vec3 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the quotient slightly past 1 for parallel vectors, outside the
        // arccosine's domain, hence the clamp.
        return Maths::Acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

}  // namespace engine
