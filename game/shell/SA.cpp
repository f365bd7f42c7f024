#include "SA.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

#include "Config.h"
#include "Data.h"
#include "HapticCooldown.h"
#include "SaveFile.h"
#include "ShellLinks.h"
#include "Values.h"
#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/math/Rgba.h"
#include "engine/render/Camera.h"
#include "services/RunRecord.h"

using engine::Application;
using engine::Camera;
using engine::Event;
using engine::Log;
using engine::Rgba;
using engine::SceneManager;
using engine::Screen;

namespace {
// Runs a link, or logs that its component is missing and skips the step.
template <class Link, class... Args>
void CallOrSkip(const Link& link, const char* operation, const char* component, Args... args) {
    if (link.ready())
        link(args...);
    else
        Log::Info(std::string(operation) + ": " + component + " missing, skipped");
}
}  // namespace

// ---- SA::Hide ----

void SA::Hide::CheckFirstStart() {
    if (!Values::firstStart) return;
    SendEvents(EventType::FirstTimeStart, 0);
    Values::firstStart = false;
}

std::string SA::Hide::SavePath() { return Application::persistentDataPath + Config::Settings::saveDataFileName; }

void SA::Hide::Save() {
    std::string path = SavePath();
    if (!state.saveRefused.empty()) {
        ++saveFailures;
        Log::Warning("Progress not saved: " + state.saveRefused);
        return;
    }
    std::string error;
    if (!SaveFile::Write(path, Data::FromValues(), error)) {
        ++saveFailures;
        Log::Warning("Progress not saved: " + error);
    }
}

void SA::Hide::Load() {
    std::string path = SavePath();
    Data data;
    std::string error;
    switch (SaveFile::Read(path, data, error)) {
        case SaveFile::ReadResult::NoFile:
            return;
        case SaveFile::ReadResult::Loaded:
            data.ToValues();
            // The file may hold any index (a hand-edited save). A negative one plays as the first
            // level wherever the level is used, but stays as stored until a level is won: a
            // start alone changes nothing the player wrote.
            if (Values::currentLevel < 0)
                Log::Warning("Save file " + path + ": currentLevel " + std::to_string(Values::currentLevel) +
                             " is negative; playing from the first level");
            return;
        case SaveFile::ReadResult::Failed:
            break;
    }
    // A game that may not write the folder must not move another game's file either.
    if (!state.saveRefused.empty()) {
        Log::Warning("Save file " + path + " is unreadable (" + error + "); left as it is: " + state.saveRefused);
        return;
    }
    std::string aside = SaveFile::KeepAside(path);
    if (aside.empty()) {
        state.saveRefused = path + " is unreadable and could not be moved aside";
        Log::Warning("Save file " + path + " is unreadable (" + error +
                     "); it could not be moved aside, so the game will not save over it");
    } else {
        Log::Warning("Save file " + path + " is unreadable (" + error + "); kept as " + aside +
                     ", progress starts from the current values");
    }
}

void SA::Hide::RefuseSaves(const std::string& why) { state.saveRefused = why; }

void SA::Hide::Reset() { state = {}; }

// ---- SA ----

bool SA::IsGame() { return Hide::isGame; }

bool SA::IsGame(bool ready) {
    Hide::isGame = ready;
    return Hide::isGame;
}

void SA::StartGame() {
    Services::analytics().NewProgressionEvent(ProgressionStatus::Start, std::to_string(LevelNumber()));
    CallOrSkip(ShellLinks::tutorialNone, "SA.StartGame", "TutorialScript");
    CallOrSkip(ShellLinks::playerMove, "SA.StartGame", "PlayerScript", true);
    CallOrSkip(ShellLinks::cameraFollow, "SA.StartGame", "CameraScript");
    CallOrSkip(ShellLinks::gameStartGame, "SA.StartGame", "GameScript");
    Hide::CheckFirstStart();
    Hide::isGame = true;
}

void SA::End(bool levelWin, float delay) {
    Log::Info(std::string("end") + (levelWin ? "True" : "False"));
    Hide::isGame = false;
    Values::levelCompleted = levelWin;
    // Read before the end flow runs: with no delay it advances the level at once.
    LevelResult result;
    result.number = LevelNumber();
    CallOrSkip(ShellLinks::gameEnd, "SA.End", "GameScript", delay);
    // Every level reports "level" 0 here; the level number travels in the progression events.
    SendEvents(EventType::LevelFinish, 0);

    result.outcome = levelWin ? "win" : "lose";
    result.seconds = Values::neededTime;
    result.finalHealth = ShellLinks::playerHealth.ready() ? ShellLinks::playerHealth() : 0;
    RunRecord::EndLevel(result);
}

void SA::AddLevel() {
    // The next index is the shown number of this one, saturated; a save holding the largest
    // index stays there rather than wrapping to a negative level.
    Values::currentLevel = LevelNumber();
    Hide::Save();
}

int SA::GetLevel() { return Values::currentLevel; }

int SA::LevelNumber() {
    int32_t index = std::max<int32_t>(0, Values::currentLevel);
    return index == std::numeric_limits<int32_t>::max() ? index : index + 1;
}

std::string SA::GetLevelText() {
    return std::string(Config::GameSettings::EndPanel::levelName) + " " + std::to_string(LevelNumber());
}

void SA::SendEvents(EventType eventType, int level) {
    if (!Config::Settings::logEvents) {
        Log::Error("Events sind ausgeschaltet. In Config.Settings logEvents true setzen.");
        return;
    }
    AppEventsService& events = Services::appEvents();
    if (eventType == EventType::FirstTimeStart) {
        events.LogAppEvent("FIRST", std::nullopt, {});
        return;
    }
    events.LogAppEvent("LevelCompleted", std::nullopt, {{"level", level}});
    std::map<std::string, AppEventValue> data{{"level", level},
                                              {"neededtime", static_cast<double>(Values::neededTime)}};
    // Before the level has ended there is no outcome to report, so the parameter is left out.
    if (Values::levelCompleted) data.emplace("completed", *Values::levelCompleted);
    events.LogAppEvent("LevelData", 1.0, data);
}

void SA::PlayHaptic(HapticKind kind) {
    if (!Values::hapticAvailable || !Values::hapticOn || !HapticCooldown::hapticReady) return;
    Services::haptics().Play(kind);
    HapticCooldown::hapticReady = false;
}

void SA::SetFill(float fill) {
    Values::fillBar = fill;
    CallOrSkip(ShellLinks::fillBarShow, "SA.SetFill", "LevelFillBar");
}

void SA::Stages(int stagesCount) { CallOrSkip(ShellLinks::stagesInitialize, "SA.Stages", "StageScript", stagesCount); }

void SA::ActivateNextStage() { CallOrSkip(ShellLinks::stagesActivateNext, "SA.ActivateNextStage", "StageScript"); }

void SA::LoadScene(int scene, std::function<void()> action) {
    if (scene == -1) scene = SceneManager::GetActiveScene().buildIndex();
    if (!ShellLinks::fadeEvent.ready() || !ShellLinks::fadeStart.ready()) {
        // Without a fade there is nothing to wait for; the switch itself must still happen, or
        // a reload button would leave the player stuck on the end panel.
        Log::Info("SA.LoadScene: Fade missing, switching without the fade");
        if (action)
            action();
        else
            SceneManager::LoadScene(scene);
        return;
    }
    Event<>* done = ShellLinks::fadeEvent();
    if (action) {
        done->RemoveAllListeners();
        done->AddListener(std::move(action));
    } else {
        done->AddListener([scene] { SceneManager::LoadScene(scene); });
    }
    ShellLinks::fadeStart(false);
}

float SA::CameraScale() {
    if (Screen::width <= 0 || Screen::height <= 0) return 1.0f;
    // Without a main camera (the loading scene) the screen's own aspect is what one would have.
    Camera* camera = Camera::main();
    float aspect = camera ? camera->aspect() : static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
    float rounded = std::floor(aspect * 10.0f) / 10.0f;
    if (rounded <= 0.5f)
        return (720.0f / static_cast<float>(Screen::width)) * static_cast<float>(Screen::height) / 1280.0f;
    return 1.0f;
}

Rgba SA::GetColor(Rgba color, float alpha) { return {color.r, color.g, color.b, alpha}; }

Rgba SA::GetColor(float h, float s, float v, float alpha) {
    return Rgba::HSVToRGB(h / 360.0f, s / 100.0f, v / 100.0f, alpha / 100.0f);
}

// Our engine has no editor mode: game code only ever runs while the game plays.
bool SA::isPlayMode() { return true; }
