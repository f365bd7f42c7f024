/*
 * Rewrites the text at each enable, and does nothing on an object without a Text.
 */
#include "VersionsText.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

using engine::Application;
using engine::Text;

namespace ui_kit {

void VersionsText::Init() {
    if (Text* t = gameObject()->GetComponent<Text>()) t->text = "VERSION " + Application::version;
}

}  // namespace ui_kit
