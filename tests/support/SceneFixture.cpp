/*
 * Builds and tears down the engine around a test and drives it by hand. Touches and keys are only
 * queued on the headless platform; a later Step runs the frame that follows them. Waiting is
 * measured on Time's unscaled clock, so slow motion in the game does not stretch it.
 */
#include "SceneFixture.h"

#include <filesystem>
#include <random>

#include "app/Autopilot.h"
#include "content/ProcessState.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "services/Services.h"

using engine::Application;
using engine::Camera;
using engine::Engine;
using engine::GameObject;
using engine::HeadlessPlatform;
using engine::InputEvent;
using engine::KeyCode;
using engine::Log;
using engine::LogLevel;
using engine::Random;
using engine::Screen;
using engine::Time;

void SceneFixture::SetUp() {
    Engine::ResetGlobals();
    // The game's process-wide state as a new process has it (also the run record).
    ResetGameProcessState();
    Log::Clear();
    Log::SetEcho(LogLevel::Error, false);
    EventLog::Clear();
    EventLog::SetFile("");
    Services::ResetLocal();
    // A fixed seed gives each test the same random sequence from its start.
    Random::InitState(1);
    // The folder name draws on the system's generator, which leaves the seeded game stream
    // untouched and makes a clash between test processes running side by side unlikely.
    std::random_device rd;
    dataDir = (std::filesystem::temp_directory_path() / ("valtoris-test-" + std::to_string(rd()))).string();
    std::filesystem::create_directories(dataDir);
    Application::persistentDataPath = dataDir;
    auto p = std::make_unique<HeadlessPlatform>();
    // The raw pointer is taken before the move, because the engine owns the platform from then on.
    // It is valid only as long as engine_ is.
    platform_ = p.get();
    engine_ = std::make_unique<Engine>(std::move(p), nullptr);
}

void SceneFixture::TearDown() {
    ResetGameProcessState();
    Engine::ResetGlobals();
    engine_.reset();
    // With an error code the removal does not throw when the folder cannot be deleted, so a
    // leftover file does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void SceneFixture::Step(int frames, double realDt) {
    for (int i = 0; i < frames; ++i) engine_->Frame(realDt);
}

void SceneFixture::StepSeconds(double seconds, double realDt) {
    // Summed frame times carry rounding error: sixty steps of 1/60 can end a hair below 1.0, and
    // without this slack a 61st frame would run.
    double end = Time::unscaledTimeAsDouble + seconds - 1e-9;
    while (Time::unscaledTimeAsDouble < end) engine_->Frame(realDt);
}

void SceneFixture::SetScreen(int width, int height) {
    platform_->SetScreenSize(width, height);
    // Set here as well, so code that reads Screen before the next frame already sees the new size.
    Screen::width = width;
    Screen::height = height;
}

void SceneFixture::TouchDown(float x, float y, int finger) {
    platform_->Queue({InputEvent::Kind::FingerDown, finger, x, y, KeyCode::None});
}
void SceneFixture::TouchMove(float x, float y, int finger) {
    platform_->Queue({InputEvent::Kind::FingerMove, finger, x, y, KeyCode::None});
}
void SceneFixture::TouchUp(float x, float y, int finger) {
    platform_->Queue({InputEvent::Kind::FingerUp, finger, x, y, KeyCode::None});
}
void SceneFixture::Tap(float x, float y) {
    TouchDown(x, y);
    Step();
    TouchUp(x, y);
    Step();
}
void SceneFixture::KeyDown(KeyCode k) { platform_->Queue({InputEvent::Kind::KeyDown, 0, 0, 0, k}); }
void SceneFixture::KeyUp(KeyCode k) { platform_->Queue({InputEvent::Kind::KeyUp, 0, 0, 0, k}); }
void SceneFixture::PressKey(KeyCode k) {
    KeyDown(k);
    Step();
    KeyUp(k);
    Step();
}

bool SceneFixture::StepUntil(const std::function<bool()>& pred, double seconds, Autopilot* bot) {
    double end = Time::unscaledTimeAsDouble + seconds;
    if (bot) engine().SetInputFeed([bot](std::vector<InputEvent>& events) { bot->Think(events); });
    bool held = false;
    while (!held && Time::unscaledTimeAsDouble < end) {
        Step();
        // Tested after the frame, so a condition that already holds on entry still costs one
        // frame.
        held = pred();
    }
    // The feed captured a bare pointer to the bot, which may be gone after this call. Clearing it
    // also removes a feed the test had set itself, even when no bot was given.
    engine().SetInputFeed(nullptr);
    return held;
}

Camera* SceneFixture::CreateMainCamera() {
    GameObject* go = Create("Main Camera");
    go->tag = "MainCamera";
    return go->AddComponent<Camera>();
}
