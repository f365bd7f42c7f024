#pragma once
#include "Mathf.h"

namespace engine {

/// A colour with float channels in 0..1. Blends are linear per channel, factor clamped.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Rgba() = default;
    constexpr Rgba(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static Rgba Lerp(Rgba x, Rgba y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    /// Standard HSV to RGB; h, s, v in 0..1.
    static Rgba HSVToRGB(float h, float s, float v, float a = 1.0f);
    /// The inverse conversion; h, s, v in 0..1.
    static void RGBToHSV(Rgba c, float& h, float& s, float& v);
    /// Equal within 1/1000 per channel.
    bool operator==(Rgba o) const;
    bool operator!=(Rgba o) const { return !(*this == o); }
    Rgba operator*(Rgba o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Rgba white() { return {1, 1, 1, 1}; }
    static constexpr Rgba black() { return {0, 0, 0, 1}; }
    static constexpr Rgba clear() { return {0, 0, 0, 0}; }
    static constexpr Rgba red() { return {1, 0, 0, 1}; }
    static constexpr Rgba green() { return {0, 1, 0, 1}; }
    static constexpr Rgba blue() { return {0, 0, 1, 1}; }
};

}  // namespace engine
