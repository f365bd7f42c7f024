#include "GameScript.h"

#include "CanvasChecker.h"
#include "Config.h"
#include "SA.h"
#include "ShellLinks.h"
#include "StaticObjects.h"
#include "Values.h"
#include "Variants.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/platform/Audio.h"
#include "game/gameplay/DebugScript.h"
#include "services/Services.h"

using engine::Audio;
using engine::Coroutine;
using engine::GameObject;
using engine::Ref;
using engine::SoundCue;
using engine::Time;
using engine::WaitForSecondsRealtime;

namespace {
void SetShown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.get()) g->SetActive(shown);
}
}  // namespace

void GameScript::Awake() {
    scr = this;
    ShellLinks::gameStartGame.Set(this, [this] { StartGame(); });
    ShellLinks::gameEnd.Set(this, [this](float delay) { End(delay); });
}

void GameScript::StartGame() {
    if (StaticObjects* screens = StaticObjects::scr.get()) screens->OpenGame();
    // An unknown variant keeps the set already chosen.
    if (const Version* set = PickVariant(Config::DesignSettings::version, drovik, selmar, quinto, pavrel))
        currentVersion = *set;
    SetShown(drovik.version, false);
    SetShown(pavrel.version, false);
    SetShown(quinto.version, false);
    SetShown(selmar.version, false);
    SetShown(currentVersion.version, true);
}

void GameScript::LateUpdate() {
    if (SA::Hide::isGame) Values::neededTime += Time::unscaledDeltaTime;
}

void GameScript::End(float delay) {
    // A level can end before its start tap has opened the game screen (a blow in the very
    // first step): the panels live on that screen, so it is opened here, or the lose panel
    // would never show and the start screen would stay up with nothing to tap.
    if (!gameObject()->activeInHierarchy()) StartGame();
    ++pendingEnds_;
    StartCoroutine(EndRoutine(delay));
}

bool GameScript::EndPending() {
    GameScript* game = scr.get();
    return game && game->pendingEnds_ > 0;
}

Coroutine GameScript::EndRoutine(float delay) {
    co_await WaitForSecondsRealtime{delay};
    --pendingEnds_;
    // The number the player saw for the level that just ended.
    std::string number = std::to_string(SA::LevelNumber());
    if (Values::levelCompleted == true) {
        // Saved first: the event log never says more than the save holds, even when the
        // process dies between the two.
        SA::AddLevel();
        Services::analytics().NewProgressionEvent(ProgressionStatus::Complete, number);
        if (DebugScript::ui) SetShown(currentVersion.winPanel, true);
        Audio::Play(SoundCue::Win);
        // A store review would be asked for here; this game never asks.
    } else if (Values::levelCompleted == false) {
        Services::analytics().NewProgressionEvent(ProgressionStatus::Fail, number);
        if (DebugScript::ui) SetShown(currentVersion.losePanel, true);
        Audio::Play(SoundCue::Lose);
    }
    if (CanvasChecker* checker = CanvasChecker::scr.get()) SetShown(checker->level(), false);
}

void GameScript::Option(float t) {
    if (t != 0.0f)
        StartCoroutine(OptionRoutine(t));
    else
        SA::LoadScene(-1);
}

Coroutine GameScript::OptionRoutine(float t) {
    co_await WaitForSecondsRealtime{t};
    SA::LoadScene(-1);
}

GameObject* GameScript::ShownPanelButton() {
    GameScript* game = scr.get();
    if (!game) return nullptr;
    const Version& v = game->currentVersion;
    auto shown = [](const Ref<GameObject>& go) { return go && go->activeInHierarchy(); };
    if (shown(v.winPanel) && shown(v.winButton)) return v.winButton.get();
    if (shown(v.losePanel) && shown(v.loseButton)) return v.loseButton.get();
    return nullptr;
}

void GameScript::OnDestroy() {
    // No level runs once the game scene is left. A tap after the end sets the flag again, and
    // carried into the reloaded scene it would stop every tap from starting the next level.
    SA::Hide::isGame = false;
    Values::neededTime = 0.0f;
    Values::levelCompleted.reset();
    Values::fillBar = 0.0f;
}
