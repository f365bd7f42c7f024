/*
 * Clamps the fill fraction and sizes the rectangle through SetSize, which allows for stretched
 * anchors.
 */
#include "Image.h"

#include "../math/Mathf.h"
#include "RectTransform.h"

namespace engine {

void Image::SetFillAmount(float f) { fillAmount_ = Mathf::Clamp01(f); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    rt->SetSize(sprite->nativeSize);
}

}  // namespace engine
