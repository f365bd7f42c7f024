#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace engine {

/// The frame step. One Frame() runs, in order: input (the platform's events, then the input
/// feed's), canvas fitting and interface events, Start, fixed steps (FixedUpdate, physics,
/// contacts), Update, coroutines and delayed calls, LateUpdate, animators, particles, render,
/// end of frame (destroys, scene loads). Each engine module is called by name in Frame(), so
/// the frame order is written in this one place.
///
/// Frame() is the only way a frame runs: the native loop in Run() calls it, and so does the
/// browser's animation frame.
class Engine {
public:
    /// Appends the input of the frame about to run, after the platform's own events: scripted
    /// touches and keys, the autopilot's fingers. The one way code outside the platform feeds
    /// input; called once per frame step.
    using InputFeed = std::function<void(std::vector<InputEvent>& events)>;

    /// What a loop asks around each frame step.
    struct Loop {
        /// Before each frame; false ends the loop without running it.
        std::function<bool()> beforeFrame;
        /// After each frame, with Frame()'s answer; false ends the loop.
        std::function<bool(bool more)> afterFrame;
        /// Once, after the last frame (in the browser the loop outlives the call to Run).
        std::function<void()> finished;
        /// A simulated clock with nothing to show: step as fast as the machine allows instead
        /// of once per display refresh. In the browser, frames run in batches so the page stays
        /// responsive.
        bool asFastAsPossible = false;
    };

    Engine(std::unique_ptr<Platform> platform, std::unique_ptr<Renderer> renderer);
    ~Engine();

    void SetInputFeed(InputFeed feed) { feed_ = std::move(feed); }

    /// Runs one frame of realSeconds real time (the platform's frame time when negative).
    /// Returns false when the platform asked to quit or Application::Quit was called.
    bool Frame(double realSeconds = -1.0);
    /// Steps frames until the loop's checks say stop. Natively this returns after the last
    /// frame; in the browser it schedules one step per animation frame and returns at once.
    /// The engine must outlive the loop (until `finished` ran).
    void Run(Loop loop);

    Platform& platform() { return *platform_; }
    Renderer& renderer() { return *renderer_; }
    long framesRun() const { return frames_; }
    /// Fixed steps taken since start (for tests of the step rate).
    long fixedSteps() const { return fixedSteps_; }
    /// Wall-clock seconds spent in physics steps since start (the benchmarks split a frame by it).
    double physicsWallSeconds() const { return physicsWall_; }
    /// The moment the last frame's game work ended and drawing began (the benchmarks split a
    /// frame by it).
    std::chrono::steady_clock::time_point renderStartedAt() const { return renderStart_; }

    /// Puts the engine's global state (clock, input, scenes, registries) back to a fresh start.
    static void ResetGlobals();

private:
    /// One turn of a loop: the checks around one frame. False when the loop is over.
    bool LoopStep(const Loop& loop);

    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Renderer> renderer_;
    InputFeed feed_;
    std::vector<InputEvent> events_;
    double accumulator_ = 0.0;
    long frames_ = 0;
    long fixedSteps_ = 0;
    double physicsWall_ = 0.0;
    std::chrono::steady_clock::time_point renderStart_{};
};

}  // namespace engine
