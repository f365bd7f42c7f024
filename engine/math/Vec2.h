/*
 * Supplies two-component arithmetic, lengths, blending and tolerant comparison, all inline and by
 * value. The compound operators change the object in place, and Distance and equality are built on
 * the difference of two vectors.
 */
#pragma once
#include <cmath>

#include "Mathf.h"

namespace engine {

/// A float pair: world units, or pixels on the interface.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked; zero gives infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root where only a comparison is needed, but the limit must then be squared
    // too, as in the equality test.
    float sqrMagnitude() const { return x * x + y * y; }
    /// Equal when closer than 0.00001, the tolerance game code relies on.
    bool operator==(Vec2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    // Because of the tolerance, equality does not chain: 0 equals 0.000006 and that equals
    // 0.000012, yet 0 and 0.000012 differ.
    bool operator!=(Vec2 o) const { return !(*this == o); }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

}  // namespace engine
