/*
 * Loads scene 1 in the background and holds its activation until start-up is finished. Awake picks
 * the look and schedules StartLoad, which starts the coroutine that creates asyncLoad. Update then
 * watches that handle and the shared maxOperation count, and calls Load once both allow it.
 */
#include "LoadScript.h"

#include "Config.h"
#include "SA.h"
#include "VariantChoice.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"

using engine::AsyncOperation;
using engine::Coroutine;
using engine::GameObject;
using engine::Log;
using engine::NextFrame;
using engine::Ref;
using engine::SceneManager;

namespace {
void SetShown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.get()) g->SetActive(shown);
}
}  // namespace

void LoadScript::Awake() {
    Ref<GameObject> chosen = ChooseVariant(drovik, selmar, quinto, pavrel);
    // With no variant chosen, the scene's own visibility is left alone.
    if (chosen) {
        SetShown(selmar, false);
        SetShown(quinto, false);
        SetShown(drovik, false);
        SetShown(pavrel, false);
        SetShown(chosen, true);
    }
    Invoke([this] { StartLoad(); }, 0.5f);
}

void LoadScript::StartLoad() {
    startLoad = true;
    StartCoroutine(LoadAsyncScene());
    // Relies on the coroutine having run to its first wait, where asyncLoad is already set.
    if (asyncLoad) asyncLoad->allowSceneActivation = false;
}

Coroutine LoadScript::LoadAsyncScene() {
    asyncLoad = SceneManager::LoadSceneAsync(1);
    std::shared_ptr<AsyncOperation> load = asyncLoad;
    while (!load->isDone) co_await NextFrame{};
}

void LoadScript::Update() {
    if (!startLoad || !asyncLoad) return;
    // A held load stops at 0.9, so dividing maps 0.45 to 0.5 and 0.9 to 1.
    loadProgress = asyncLoad->progress / 0.9f;
    // The count is written when it changes, not every frame: while the privacy dialog waits
    // for an answer the same number would otherwise pile up in the log sixty times a second.
    if (!logged_ || loggedOperations_ != maxOperation) {
        Log::Info("S " + std::to_string(maxOperation));
        loggedOperations_ = maxOperation;
        logged_ = true;
    }
    if (asyncLoad->progress == 0.9f && maxOperation <= 0) {
        Load();
        // Stops Update, so Load is not called again while the fade runs.
        SetEnabled(false);
    }
}

void LoadScript::Load() {
    std::shared_ptr<AsyncOperation> load = asyncLoad;
    // The callback runs later: load keeps the handle alive, and self reads null if this component
    // has gone.
    Ref<LoadScript> self(this);
    SA::LoadScene(-1, [load, self] {
        load->allowSceneActivation = true;
        if (LoadScript* s = self.get()) s->startLoad = false;
    });
}
