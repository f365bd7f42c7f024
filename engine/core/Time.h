#pragma once

namespace engine {

// The engine clock. The runtime writes these at the start of every frame (and deltaTime during
// each fixed step); game code reads them, and writes timeScale and fixedDeltaTime.
struct Time {
    /// The values below, at their defaults; Reset puts them back with `= {}`.
    struct State {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float timeScale = 1.0f;
        float fixedDeltaTime = 1.0f / 60.0f;
        float time = 0.0f;
        float unscaledTime = 0.0f;
        float realtimeSinceStartup = 0.0f;
        float fixedTime = 0.0f;
        int frameCount = 0;
        bool inFixedTimeStep = false;
        double timeAsDouble = 0.0;
        double unscaledTimeAsDouble = 0.0;
    };
    static State state;

    /// Scaled seconds of this frame; inside FixedUpdate it equals fixedDeltaTime.
    static constexpr float& deltaTime = state.deltaTime;
    /// Real seconds of this frame, untouched by timeScale.
    static constexpr float& unscaledDeltaTime = state.unscaledDeltaTime;
    /// Game speed factor, written by game code; 1 is normal speed, 0 pauses scaled time.
    static constexpr float& timeScale = state.timeScale;
    /// Length of one physics step in scaled seconds, written by game code.
    static constexpr float& fixedDeltaTime = state.fixedDeltaTime;
    /// Scaled seconds since start, at the start of this frame.
    static constexpr float& time = state.time;
    /// Real seconds since start, at the start of this frame.
    static constexpr float& unscaledTime = state.unscaledTime;
    /// Real seconds since start (the same clock as unscaledTime, read at frame start).
    static constexpr float& realtimeSinceStartup = state.realtimeSinceStartup;
    /// Scaled time of the current fixed step.
    static constexpr float& fixedTime = state.fixedTime;
    /// Frames begun since start.
    static constexpr int& frameCount = state.frameCount;
    /// True while FixedUpdate and contact callbacks run.
    static constexpr bool& inFixedTimeStep = state.inFixedTimeStep;
    /// Longest scaled frame the fixed-step accumulator accepts, so a stall cannot snowball.
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

    // Double-precision clocks behind the float ones, for waits that must not drift.
    static constexpr double& timeAsDouble = state.timeAsDouble;
    static constexpr double& unscaledTimeAsDouble = state.unscaledTimeAsDouble;

    /// Back to the state of a freshly started process (used between test cases).
    static void Reset() { state = {}; }
};
inline Time::State Time::state;

}  // namespace engine
