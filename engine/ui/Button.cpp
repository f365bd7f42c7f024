/*
 * Calls onClick for a click while the button is interactable and keeps one graphic's tint in step
 * with its state. Pointer events and OnEnable set pressed_, and ApplyTint turns it into a colour,
 * again in every LateUpdate. Press checks IsInteractable itself, so clicks from code and from the
 * pointer pass the same gate.
 */
#include "Button.h"

#include "CanvasGroup.h"
#include "RectTransform.h"
#include "engine/core/GameObject.h"

namespace engine {

Graphic* Button::OwnGraphic() const {
    RectTransform* rt = RectTransform::Find(gameObject());
    return rt ? rt->parts().graphic : nullptr;
}

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::Interactable(gameObject());
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnEnable() {
    pressed_ = false;
    ApplyTint();
}

void Button::OnDisable() {
    pressed_ = false;
    // Set directly, since ApplyTint could pick disabledColor for a button that is no longer
    // active.
    if (Graphic* g = targetGraphic ? targetGraphic.get() : OwnGraphic())
        if (transition == Transition::ColorTint) g->tint = normalColor;
}

// Follows interactable changes made by code between presses.
void Button::LateUpdate() { ApplyTint(); }

void Button::ApplyTint() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic ? targetGraphic.get() : OwnGraphic();
    if (!g) return;
    g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

}  // namespace engine
