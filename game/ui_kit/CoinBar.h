#pragma once
// The coin counter hides itself as soon as it is enabled while coins are switched off.
#include "engine/core/Component.h"

namespace ui_kit {
using engine::Component;
}  // namespace ui_kit

namespace ui_kit {

class CoinBar : public Component {
public:
    void OnEnable() override;
};

}  // namespace ui_kit
