#include "CanvasScaler.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Maths.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
    if (screenWidth == memoWidth_ && screenHeight == memoHeight_ && referenceResolution.x == memoRefX_ &&
        referenceResolution.y == memoRefY_ && matchWidthOrHeight == memoMatch_)
        return memoFactor_;
    // Blending the logarithms keeps the blend fair between a screen twice as wide and one
    // half as tall: match 0.5 of 2x and 0.5x is 1x, not 1.25x.
    float logW = Maths::Log2(screenWidth / referenceResolution.x);
    float logH = Maths::Log2(screenHeight / referenceResolution.y);
    float match = Mathf::Clamp01(matchWidthOrHeight);
    memoFactor_ = Maths::Exp2(logW + (logH - logW) * match);
    memoWidth_ = screenWidth;
    memoHeight_ = screenHeight;
    memoRefX_ = referenceResolution.x;
    memoRefY_ = referenceResolution.y;
    memoMatch_ = matchWidthOrHeight;
    return memoFactor_;
}

}  // namespace engine
