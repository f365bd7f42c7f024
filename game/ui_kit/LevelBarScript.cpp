/*
 * Hides all three objects at Start, then activates the one that uiColorDesign selects. Unset
 * references are skipped, and a setting outside the three cases leaves all of them hidden.
 */
#include "LevelBarScript.h"

#include "engine/core/GameObject.h"
#include "game/shell/Config.h"

using engine::GameObject;

namespace ui_kit {

void LevelBarScript::Init() {
    for (GameObject* go : {mono.get(), inner.get(), outer.get()})
        if (go) go->SetActive(false);
    GameObject* chosen = nullptr;
    switch (Config::DesignSettings::uiColorDesign) {
        case StandardAssets::UIColorDesign::mono:
            chosen = mono.get();
            break;
        case StandardAssets::UIColorDesign::inner:
            chosen = inner.get();
            break;
        case StandardAssets::UIColorDesign::outer:
            chosen = outer.get();
            break;
        default:
            break;
    }
    if (chosen) chosen->SetActive(true);
}

}  // namespace ui_kit
