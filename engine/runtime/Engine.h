#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "../input/InputEvent.h"
#include "../platform/Platform.h"
#include "../render/Renderer.h"

namespace engine {

/// The main loop. One Frame() runs, in order: input, Start, fixed steps (FixedUpdate, physics,
/// contacts), Update, coroutines and delayed calls, LateUpdate with animators and particles,
/// render, end of frame (destroys, scene loads).
class Engine {
public:
    Engine(std::unique_ptr<Platform> platform, std::unique_ptr<Renderer> renderer);
    ~Engine();

    /// Runs one frame of realSeconds real time (the platform's frame time when negative).
    /// Returns false when the platform asked to quit or Application::Quit was called.
    bool Frame(double realSeconds = -1.0);
    /// Frames until quit, or until the limit in frames or game-clock seconds is reached.
    void Run(long maxFrames = -1, double maxSeconds = -1.0);

    Platform& platform() { return *platform_; }
    Renderer& renderer() { return *renderer_; }
    /// Game code that must run once per frame after LateUpdate (animators, particles) hooks here.
    static inline std::vector<std::function<void()>> lateFrameHooks;
    /// Called once per frame just after input was read (the interface event system hooks here).
    static inline std::vector<std::function<void()>> inputHooks;
    /// Extra events to feed into the next frame (scripted input, the autopilot).
    std::vector<InputEvent>& pendingInput() { return pending_; }
    long framesRun() const { return frames_; }
    /// Fixed steps taken since start (for tests of the step rate).
    long fixedSteps() const { return fixedSteps_; }
    /// Wall-clock seconds spent in physics steps since start (the benchmarks split a frame by it).
    double physicsWallSeconds() const { return physicsWall_; }

    /// Puts the engine's global state (clock, input, scenes, registries) back to a fresh start.
    static void ResetGlobals();

private:
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<InputEvent> events_, pending_;
    double accumulator_ = 0.0;
    long frames_ = 0;
    long fixedSteps_ = 0;
    double physicsWall_ = 0.0;
};

}  // namespace engine
