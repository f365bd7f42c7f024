#pragma once
#include "Graphic.h"
#include "IPointerClickHandler.h"
#include "IPointerDownHandler.h"
#include "IPointerUpHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"

namespace engine {

/// A plain pressable element: calls onClick on a click while interactable (its own flag and
/// every CanvasGroup above). With the ColorTint transition it tints its target graphic while
/// pressed or disabled. The game's themed buttons add their own press behaviour on top.
/// Owned by its object.
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    enum class Transition { None, ColorTint };

    Event<> onClick;
    bool interactable = true;
    /// The graphic that shows the press; the graphic on this object when left empty.
    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    Rgba normalColor = Rgba::white();
    Rgba pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Rgba disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Its own flag and the groups above it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    /// Clicks it as a tap would (when interactable).
    void Press();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ApplyTint();
    Graphic* OwnGraphic() const;
    bool pressed_ = false;
};

}  // namespace engine
