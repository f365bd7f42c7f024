#pragma once
// Shows "VERSION " and the application's version in its text whenever it is enabled.
#include "engine/core/Component.h"

namespace ui_kit {
using engine::Component;
}  // namespace ui_kit

namespace ui_kit {

class VersionsText : public Component {
public:
    void OnEnable() override { Init(); }

private:
    void Init();
};

}  // namespace ui_kit
