#include "LevelScript.h"

#include "Config.h"
#include "engine/core/GameObject.h"

void LevelScript::OnEnable() {
    Ref<GameObject> chosen;
    switch (Config::DesignSettings::version) {
        case StandardAssets::Version::drovik:
            chosen = drovik;
            break;
        case StandardAssets::Version::selmar:
            chosen = selmar;
            break;
        case StandardAssets::Version::quinto:
            chosen = quinto;
            break;
        case StandardAssets::Version::pavrel:
            chosen = pavrel;
            break;
        default:
            return;
    }
    for (const Ref<GameObject>* go : {&selmar, &quinto, &drovik, &pavrel})
        if (GameObject* g = go->get()) g->SetActive(false);
    if (GameObject* g = chosen.get()) g->SetActive(true);
}
