/*
 * Gives the Button its owner first, because Init() skips the build without one.
 */
#include "ButtonScript.h"

namespace ui_kit {

void ButtonScript::Awake() {
    button.buttonScript = this;
    button.Init();
}

}  // namespace ui_kit
