/*
 * Registers the mask in its object's RectTransform parts if the slot is free, until OnDestroy.
 */
#include "Mask.h"

#include "RectTransform.h"

namespace engine {

void Mask::Awake() {
    RectTransform* rt = RectTransform::Require(gameObject());
    if (!rt->parts().mask) rt->mutableParts().mask = this;
}

void Mask::OnDestroy() { RectTransform::Forget<Mask>(gameObject(), this, &RectTransform::Parts::mask); }

}  // namespace engine
