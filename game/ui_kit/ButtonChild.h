#pragma once
// Marks one of a button's colour-design alternatives (a direct child of its scaling object);
// Button::SetButtonDesign shows only the one whose design is configured.
#include "engine/core/Component.h"
#include "game/shell/StandardAssets.h"

namespace ui_kit {
using engine::Component;
}  // namespace ui_kit

namespace ui_kit {

class ButtonChild : public Component {
public:
    StandardAssets::UIColorDesign uiColorDesign = StandardAssets::UIColorDesign::mono;
};

}  // namespace ui_kit
