#pragma once
// A themed button's press: it squashes toward animationPopupScaleDown of its rest scale while
// held and grows back on release (real time, so slow motion does not slow it), with a light
// haptic pulse on press and a medium one on each click that fires. With oneTime it fires once
// per lifetime but still squashes.
//
//     b->GetComponent<ui_kit::ButtonClick>()->onClick.AddListener([] { SA::LoadScene(-1); });
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/PointerEventData.h"

namespace ui_kit {
using engine::Component;
using engine::Event;
using engine::IPointerClickHandler;
using engine::IPointerDownHandler;
using engine::IPointerUpHandler;
using engine::PointerEventData;
using engine::Transform;
using engine::Vec3;
}  // namespace ui_kit

namespace ui_kit {

class ButtonClick : public Component,
                    public IPointerClickHandler,
                    public IPointerDownHandler,
                    public IPointerUpHandler {
public:
    /// Called on every click that fires.
    Event<> onClick;
    bool oneTime = false;
    /// The button has fired.
    bool once = false;

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

    /// The squash is running.
    bool animating() const { return startAnimate; }

private:
    void CallFunction();

    bool animateUp = false;
    Transform* tr = nullptr;
    Vec3 currentScale{1.0f, 1.0f, 1.0f};
    bool firstDown = false;
    bool startAnimate = false;
};

}  // namespace ui_kit
