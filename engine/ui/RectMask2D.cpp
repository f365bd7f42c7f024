/*
 * Registers the mask in its object's RectTransform parts; a second one finds the slot taken and
 * stays out.
 */
#include "RectMask2D.h"

#include "RectTransform.h"

namespace engine {

void RectMask2D::Awake() {
    RectTransform* rt = RectTransform::Require(gameObject());
    if (!rt->parts().rectMask) rt->mutableParts().rectMask = this;
}

void RectMask2D::OnDestroy() { RectTransform::Forget<RectMask2D>(gameObject(), this, &RectTransform::Parts::rectMask); }

}  // namespace engine
