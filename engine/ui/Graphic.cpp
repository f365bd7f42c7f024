/*
 * Ties a graphic to its object's rectangle, canvas and group alpha, looking these up on each call,
 * and registers it with the rectangle from Awake until OnDestroy.
 */
#include "Graphic.h"

#include "Canvas.h"
#include "CanvasGroup.h"
#include "RectTransform.h"
#include "engine/core/GameObject.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return RectTransform::Find(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

float Graphic::EffectiveAlpha() const { return CanvasGroup::EffectiveAlpha(gameObject()); }

Rgba Graphic::EffectiveColor() const {
    Rgba c = color * tint;
    c.a *= EffectiveAlpha();
    return c;
}

void Graphic::Awake() {
    // Every graphic needs a rectangle; templates usually add it first, code may forget.
    RectTransform* rt = RectTransform::Require(gameObject());
    // The first graphic to register keeps the slot; a later one does not displace it.
    if (!rt->parts().graphic) rt->mutableParts().graphic = this;
}

void Graphic::OnDestroy() { RectTransform::Forget<Graphic>(gameObject(), this, &RectTransform::Parts::graphic); }

}  // namespace engine
