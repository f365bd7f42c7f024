#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace engine {

/// Decides how many screen pixels one reference unit of its canvas covers. Sits on the same
/// object as the Canvas; the canvas asks it whenever it lays itself out (every frame and on
/// every rectangle query), so changes take effect at once.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// The screen the layout was made for, in reference pixels.
    Vec2 referenceResolution{720.0f, 1280.0f};
    /// 0 matches the width, 1 the height; values between blend on a log scale.
    float matchWidthOrHeight = 0.0f;
    /// Used by ConstantPixelSize.
    float scaleFactor = 1.0f;

    /// Screen pixels per reference unit for a screen of this size:
    /// 2 ^ lerp(log2(w / refW), log2(h / refH), match).
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;

    void Awake() override;
    void OnDestroy() override;

private:
    // The last blend and what it was made from: the screen and the settings rarely change, and
    // the logarithms cost more than the rest of a canvas' layout.
    mutable float memoWidth_ = -1.0f, memoHeight_ = -1.0f, memoRefX_ = 0.0f, memoRefY_ = 0.0f, memoMatch_ = 0.0f;
    mutable float memoFactor_ = 1.0f;
};

}  // namespace engine
