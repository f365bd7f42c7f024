#include "GalleryScript.h"

#include <cmath>

#include "GalleryPieces.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/shell/Config.h"
#include "game/shell/LoadScript.h"
#include "game/shell/Variants.h"
#include "game/ui_kit/AnimationPopupList.h"

using engine::GameObject;
using engine::SceneManager;
using engine::Time;

void GalleryScript::Update() {
    float dt = Time::unscaledDeltaTime;
    loadTime += dt;
    // The bar chases a target that steps up in quarters, then starts over.
    LoadScript::loadProgress = std::fmod(std::floor(loadTime / 0.5f) * 0.25f, 1.25f);
    replayTime += dt;
    if (replayTime >= 2.0f) {
        replayTime = 0.0f;
        if (auto* list = reveal.get()) list->Init();
        if (GameObject* go = popup.get()) {
            go->SetActive(false);
            go->SetActive(true);
        }
    }
    if (!cycle) return;
    pageTime += dt;
    if (pageTime >= pageSeconds) {
        pageTime = 0.0f;
        auto& v = Config::DesignSettings::version;
        // After the last variant's page comes the page of scene pieces, then the first variant.
        if (Variant::For(v).Index() + 1 == Variant::count &&
            SceneManager::GetActiveScene().buildIndex() != GalleryPieces::kScene) {
            SceneManager::LoadScene(GalleryPieces::kScene);
            return;
        }
        v = Variant::All()[(Variant::For(v).Index() + 1) % Variant::count].version;
        SceneManager::LoadScene(0);
    }
}
