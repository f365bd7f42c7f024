#include "SaveNotice.h"

#include <algorithm>

#include "SA.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

using engine::CanvasGroup;
using engine::DontDestroyOnLoad;
using engine::GameObject;
using engine::Time;

void SaveNotice::Awake() {
    if (SaveNotice* live = scr.get(); live && live != this && !live->destroyRequested()) {
        Destroy(gameObject());
        return;
    }
    scr = this;
    DontDestroyOnLoad(gameObject());
    if (GameObject* p = panel.get()) p->SetActive(false);
}

bool SaveNotice::showing() const { return shownFor_ >= 0.0f; }

void SaveNotice::LateUpdate() {
    if (done_) return;
    GameObject* p = panel.get();
    if (!showing()) {
        // Once is enough: the player learns that progress is at risk, and a notice after every
        // level would only nag. Later failures still reach the log and the run report.
        if (SA::Hide::saveFailures == 0) return;
        shownFor_ = 0.0f;
        if (p) p->SetActive(true);
    } else {
        // Real time: the notice must not linger through a slow motion or a paused game.
        shownFor_ += Time::unscaledDeltaTime;
    }
    if (CanvasGroup* g = group.get()) g->alpha = std::clamp((kShowSeconds - shownFor_) / kFadeSeconds, 0.0f, 1.0f);
    if (shownFor_ >= kShowSeconds) {
        done_ = true;
        shownFor_ = -1.0f;
        if (p) p->SetActive(false);
    }
}

void SaveNotice::OnDestroy() {
    if (scr.get() == this) scr = nullptr;
}
