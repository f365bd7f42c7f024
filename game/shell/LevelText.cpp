/*
 * Fills the Text beside it from SA::GetLevelText, if there is one.
 */
#include "LevelText.h"

#include "SA.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

using engine::Text;

void LevelText::Start() {
    if (Text* text = gameObject()->GetComponent<Text>()) text->text = SA::GetLevelText();
}
