#pragma once
#include "Image.h"

namespace engine {

/// An Image with rounded corners, in the canvas' reference units. Either one radius for all
/// four corners (Uniform) or one each (Free). Radii larger than half the shorter side make a
/// pill or a circle; the drawn radius never exceeds that. Owned by its object.
class RoundedImage : public Image {
public:
    RoundedImage() { kind_ = Kind::RoundedImage; }
    enum class Mode { Uniform, Free };
    /// Corner order of the Free radii.
    struct Corners {
        float topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
    };

    Mode mode = Mode::Uniform;
    float radius = 0.0f;
    Corners radii;

    /// One radius for all corners (switches to Uniform).
    void SetRadius(float r) {
        mode = Mode::Uniform;
        radius = r;
    }
    /// Four radii (switches to Free).
    void SetRadii(float topLeft, float topRight, float bottomRight, float bottomLeft) {
        mode = Mode::Free;
        radii = {topLeft, topRight, bottomRight, bottomLeft};
    }
    /// The radii in effect, in reference units, before any clamping.
    Corners EffectiveRadii() const {
        if (mode == Mode::Uniform) return {radius, radius, radius, radius};
        return radii;
    }
};

}  // namespace engine
