/*
 * Keeps the fill fraction between 0 and 1 and sizes the rectangle from the sprite.
 */
#include "Image.h"

#include "RectTransform.h"
#include "engine/math/Mathf.h"

namespace engine {

void Image::SetFillAmount(float f) { fillAmount_ = Mathf::Clamp01(f); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    rt->SetSize(sprite->nativeSize);
}

}  // namespace engine
