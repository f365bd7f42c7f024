#pragma once
// The component on a themed button's root: owns the Button record and builds it at creation
// (Awake), so the settings must be in place before then (set them in the template builder,
// as ButtonTemplate does). ui_kit::Resources must exist before, or the button builds without
// corner rounding and icon sprites.
//
//     GameObject* b = ui_kit::ButtonTemplate::Create(parent, settings);
//     ui_kit::Button& button = b->GetComponent<ui_kit::ButtonScript>()->button;
//     button.text = "Sound off";
//     button.Init();
#include "Button.h"
#include "engine/core/Component.h"

namespace ui_kit {
using engine::Component;
}  // namespace ui_kit

namespace ui_kit {

class ButtonScript : public Component {
public:
    Button button;

    void Awake() override;
};

}  // namespace ui_kit
