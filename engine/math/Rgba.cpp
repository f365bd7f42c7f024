/*
 * Converts colours between RGB and HSV, with hue as a fraction of a full turn split into six
 * sectors, and compares colours within a tolerance.
 */
#include "Rgba.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rgba Rgba::HSVToRGB(float h, float s, float v, float a) {
    if (s <= 0.0f) return {v, v, v, a};
    // Wraps hue into one turn: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    h = h - std::floor(h);
    float hh = h * 6.0f;
    // A tiny negative hue can round up to exactly 1 above, making hh 6; the modulo brings it back
    // to sector 0.
    int i = static_cast<int>(std::floor(hh)) % 6;
    float f = hh - std::floor(hh);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, t, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {t, p, v, a};
        default:
            return {v, p, q, a};
    }
}

void Rgba::RGBToHSV(Rgba c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    if (d <= 0) {
        h = 0;
        return;
    }
    // With red largest and green below blue the quotient is negative, so 6 is added: (1, 0, 0.5)
    // gives 5.5, a hue of about 0.917.
    if (mx == c.r)
        h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2.0f;
    else
        h = (c.r - c.g) / d + 4.0f;
    h /= 6.0f;
}

bool Rgba::operator==(Rgba o) const {
    return std::fabs(r - o.r) < 1e-3f && std::fabs(g - o.g) < 1e-3f && std::fabs(b - o.b) < 1e-3f &&
           std::fabs(a - o.a) < 1e-3f;
}

}  // namespace engine
