/*
 * Rewrites the text on its own object from Application::version; without a Text nothing changes.
 */
#include "VersionsText.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace ui_kit {

void VersionsText::Init() {
    if (Text* t = gameObject()->GetComponent<Text>()) t->text = "VERSION " + Application::version;
}

}  // namespace ui_kit
