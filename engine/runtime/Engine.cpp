#include "Engine.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "../core/Log.h"
#include "../core/Scheduler.h"
#include "../core/SceneManager.h"
#include "../core/Time.h"
#include "../input/Input.h"
#include "../physics/PhysicsWorld.h"
#include "../platform/Audio.h"
#include "../render/ParticleSystem.h"
#include "../render/QualitySettings.h"
#include "../render/RenderSettings.h"

namespace engine {

Engine::Engine(std::unique_ptr<Platform> platform, std::unique_ptr<Renderer> renderer)
    : platform_(std::move(platform)), renderer_(renderer ? std::move(renderer) : std::make_unique<NullRenderer>()) {
    platform_->Publish();
    events_.reserve(64);
}

Engine::~Engine() = default;

void Engine::ResetGlobals() {
    SceneManager::Shutdown();
    PhysicsWorld::Instance().Reset();
    Time::Reset();
    Input::Reset();
    Application::quitRequested = false;
    lateFrameHooks.clear();
    inputHooks.clear();
    RenderSettings::Reset();
    QualitySettings::Reset();
    Audio::Reset();
}

bool Engine::Frame(double realSeconds) {
    // 1. Input.
    events_.clear();
    bool keepGoing = platform_->PollEvents(events_);
    events_.insert(events_.end(), pending_.begin(), pending_.end());
    pending_.clear();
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
    for (auto& h : inputHooks) h();

    // Copied into a fixed pair each phase: a phase may load the persistent scene into the list.
    auto scenes = [] {
        const auto& l = SceneManager::LoadedScenes();
        return std::array<Scene*, 2>{l[0], l.size() > 1 ? l[1] : nullptr};
    };
    // 2. Start.
    for (Scene* s : scenes()) if (s) s->RunStarts();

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
        for (Scene* s : scenes()) if (s) s->RunFixedUpdate();
        auto physicsStart = std::chrono::steady_clock::now();
        PhysicsWorld::Instance().Step(step);
        physicsWall_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - physicsStart).count();
        Time::deltaTime = frameDelta;
        Time::inFixedTimeStep = false;
        ++fixedSteps_;
    }
    if (accumulator_ < 0) accumulator_ = 0;

    // 4. Update, then coroutines and delayed calls.
    for (Scene* s : scenes()) if (s) s->RunUpdate();
    Scheduler::Tick();

    // 5. LateUpdate, then animators and particles.
    for (Scene* s : scenes()) if (s) s->RunLateUpdate();
    for (auto& h : lateFrameHooks) h();
    ParticleSystem::UpdateAll();

    // 6. Render.
    renderer_->Render();
    platform_->Present();

    // 7. Destroys and scene loads.
    SceneManager::EndOfFrame();
    ++frames_;
    return keepGoing && !Application::quitRequested;
}

void Engine::Run(long maxFrames, double maxSeconds) {
    while (true) {
        if (maxFrames >= 0 && frames_ >= maxFrames) break;
        if (maxSeconds >= 0 && Time::unscaledTimeAsDouble + 1e-9 >= maxSeconds) break;
        if (!Frame()) break;
    }
}

}  // namespace engine
