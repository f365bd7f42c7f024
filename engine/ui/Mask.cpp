#include "Mask.h"

#include "RectTransform.h"

void Mask::Awake() {
    RectTransform* rt = RectTransform::Require(gameObject());
    if (!rt->parts().mask) rt->mutableParts().mask = this;
}

void Mask::OnDestroy() { RectTransform::Forget<Mask>(gameObject(), this, &RectTransform::Parts::mask); }
