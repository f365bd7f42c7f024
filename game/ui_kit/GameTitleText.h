#pragma once
// Marks the text that shows the game's title; the screens style it like any other text and it
// has no behaviour of its own.
#include "engine/core/Component.h"

namespace ui_kit {
using engine::Component;
}  // namespace ui_kit

namespace ui_kit {

class GameTitleText : public Component {};

}  // namespace ui_kit
