#include "CanvasScaler.h"

#include <cmath>

#include "RectTransform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Maths.h"

namespace engine {

// The canvas asks for its scaler every frame and on every rectangle query; the slot on the
// rectangle spares it a search through the object's components. Only an object that already
// has a rectangle is given one: a scaler alone does not make its object part of the interface.
void CanvasScaler::Awake() {
    if (RectTransform* rt = RectTransform::Find(gameObject()); rt && !rt->parts().scaler)
        rt->mutableParts().scaler = this;
}

void CanvasScaler::OnDestroy() {
    RectTransform::Forget<CanvasScaler>(gameObject(), this, &RectTransform::Parts::scaler);
}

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
