#include "Engine.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Audio.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace engine {

Engine::Engine(std::unique_ptr<Platform> platform, std::unique_ptr<Renderer> renderer)
    : platform_(std::move(platform)), renderer_(renderer ? std::move(renderer) : std::make_unique<NullRenderer>()) {
    platform_->Publish();
    events_.reserve(64);
}

Engine::~Engine() = default;

void Engine::ResetGlobals() {
    SceneManager::Shutdown();
    // After the scenes, whose objects may hold templates; the next start registers afresh.
    Resources::Clear();
    PhysicsWorld::Instance().Reset();
    Time::Reset();
    Input::Reset();
    // The platform publishes its facts and handlers again when the next engine is made.
    Application::state = {};
    SystemInfo::state = {};
    Screen::state = {};
    Handheld::state = {};
    Scene::switches = {};
    Random::Reset();
    ScreenCapture::state = {};
    EventSystem::ResetState();
    RenderSettings::Reset();
    QualitySettings::Reset();
    Audio::Reset();
    Font::state = {};
}

bool Engine::Frame(double realSeconds) {
    // 1. Input: the device's events, then the feed's (scripted input, the autopilot).
    events_.clear();
    bool keepGoing = platform_->PollEvents(events_);
    if (feed_) feed_(events_);
    double real = realSeconds >= 0 ? realSeconds : platform_->FrameSeconds();
    Screen::width = platform_->ScreenWidth();
    Screen::height = platform_->ScreenHeight();

    // Clocks for this frame.
    ++Time::frameCount;
    Time::unscaledDeltaTime = static_cast<float>(real);
    Time::unscaledTimeAsDouble += real;
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
    Time::realtimeSinceStartup = Time::unscaledTime;
    double scaled = std::min(real, static_cast<double>(Time::maximumDeltaTime)) * Time::timeScale;
    Time::deltaTime = static_cast<float>(scaled);
    Time::timeAsDouble += scaled;
    Time::time = static_cast<float>(Time::timeAsDouble);
    Input::BeginFrame(events_, Time::unscaledDeltaTime);
    // The interface is fitted to the screen first, so the pointer is tested against this
    // frame's layout.
    Canvas::RefitAll();
    EventSystem::ProcessFrame();

    // Copied into a fixed pair each phase: a phase may load the persistent scene into the list.
    auto scenes = [] {
        const auto& l = SceneManager::LoadedScenes();
        return std::array<Scene*, 2>{l[0], l.size() > 1 ? l[1] : nullptr};
    };
    // 2. Start.
    for (Scene* s : scenes())
        if (s) s->RunStarts();

    // 3. Fixed steps. The step length is read afresh each step: slow motion changes it.
    accumulator_ += scaled;
    int guard = 0;
    while (Time::fixedDeltaTime > 0 && accumulator_ + 1e-7 >= Time::fixedDeltaTime && guard++ < 1000) {
        float step = Time::fixedDeltaTime;
        accumulator_ -= step;
        Time::inFixedTimeStep = true;
        float frameDelta = Time::deltaTime;
        Time::deltaTime = step;
        Time::fixedTime += step;
        for (Scene* s : scenes())
            if (s) s->RunFixedUpdate();
        auto physicsStart = std::chrono::steady_clock::now();
        PhysicsWorld::Instance().Step(step);
        physicsWall_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - physicsStart).count();
        Time::deltaTime = frameDelta;
        Time::inFixedTimeStep = false;
        ++fixedSteps_;
    }
    if (accumulator_ < 0) accumulator_ = 0;

    // 4. Update, then coroutines and delayed calls.
    for (Scene* s : scenes())
        if (s) s->RunUpdate();
    Scheduler::Tick();

    // 5. LateUpdate, then animators and particles.
    for (Scene* s : scenes())
        if (s) s->RunLateUpdate();
    Animator::UpdateAll();
    ParticleSystem::UpdateAll();

    // 6. Render.
    renderStart_ = std::chrono::steady_clock::now();
    renderer_->Render();
    platform_->Present();

    // 7. Destroys and scene loads.
    SceneManager::EndOfFrame();
    ++frames_;
    return keepGoing && !Application::quitRequested;
}

bool Engine::LoopStep(const Loop& loop) {
    if (loop.beforeFrame && !loop.beforeFrame()) return false;
    bool more = Frame();
    if (loop.afterFrame) return loop.afterFrame(more);
    return more;
}

#if defined(__EMSCRIPTEN__)
namespace {
// The browser owns the loop: one step per animation frame. The state lives on the heap because
// the call to Run returns before the first frame.
struct BrowserLoop {
    Engine* engine;
    Engine::Loop loop;
    bool (*step)(Engine&, const Engine::Loop&);
};

void BrowserLoopTick(void* arg) {
    auto* b = static_cast<BrowserLoop*>(arg);
    // A fast run fills each animation frame with steps for a while, then lets the page breathe.
    double budgetMs = b->loop.asFastAsPossible ? 40.0 : 0.0;
    double start = emscripten_get_now();
    bool more = true;
    do {
        more = b->step(*b->engine, b->loop);
    } while (more && emscripten_get_now() - start < budgetMs);
    if (more) return;
    emscripten_cancel_main_loop();
    std::unique_ptr<BrowserLoop> done(b);
    if (done->loop.finished) done->loop.finished();
}
}  // namespace

void Engine::Run(Loop loop) {
    auto* b = new BrowserLoop{this, std::move(loop), [](Engine& e, const Loop& l) { return e.LoopStep(l); }};
    emscripten_set_main_loop_arg(&BrowserLoopTick, b, 0, 0);
}
#else
void Engine::Run(Loop loop) {
    while (LoopStep(loop)) {
    }
    if (loop.finished) loop.finished();
}
#endif

}  // namespace engine
