#pragma once
// Grows an element in from nothing each time it is enabled, in the configured style, on real
// time: Popup overshoots to animationPopupScaleUp of the rest scale and settles back,
// PopupUpOnly grows straight to the rest scale, Fade shows the element at its rest scale and
// fades it in through a CanvasGroup on the same object (added when missing).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace ui_kit {
using engine::CanvasGroup;
using engine::Component;
using engine::Ref;
using engine::Transform;
using engine::Vec3;
}  // namespace ui_kit

namespace ui_kit {

class AnimationPopup : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    /// The rest scale, read at creation.
    Vec3 restScale() const { return currentScale; }
    bool animating() const { return startAnimation; }

private:
    void ResetScale();
    void PopupAnimation();
    void PopupUpAnimation();
    void FadeAnimation();
    // One frame of the two-step approach toward target; true once it is reached.
    bool Approach(Vec3 target, float dt, float speed);

    Transform* tr = nullptr;
    Vec3 currentScale{1.0f, 1.0f, 1.0f};
    bool startAnimation = false;
    bool animationUp = true;
    Ref<CanvasGroup> fadeGroup;
};

}  // namespace ui_kit
