#pragma once

namespace engine {

// The engine clock. The runtime writes these at the start of every frame (and deltaTime during
// each fixed step); game code reads them, and writes timeScale and fixedDeltaTime.
struct Time {
    /// Scaled seconds of this frame; inside FixedUpdate it equals fixedDeltaTime.
    static inline float deltaTime = 0.0f;
    /// Real seconds of this frame, untouched by timeScale.
    static inline float unscaledDeltaTime = 0.0f;
    /// Game speed factor, written by game code; 1 is normal speed, 0 pauses scaled time.
    static inline float timeScale = 1.0f;
    /// Length of one physics step in scaled seconds, written by game code.
    static inline float fixedDeltaTime = 1.0f / 60.0f;
    /// Scaled seconds since start, at the start of this frame.
    static inline float time = 0.0f;
    /// Real seconds since start, at the start of this frame.
    static inline float unscaledTime = 0.0f;
    /// Real seconds since start (the same clock as unscaledTime, read at frame start).
    static inline float realtimeSinceStartup = 0.0f;
    /// Scaled time of the current fixed step.
    static inline float fixedTime = 0.0f;
    /// Frames begun since start.
    static inline int frameCount = 0;
    /// True while FixedUpdate and contact callbacks run.
    static inline bool inFixedTimeStep = false;
    /// Longest scaled frame the fixed-step accumulator accepts, so a stall cannot snowball.
    static inline float maximumDeltaTime = 1.0f / 3.0f;

    // Double-precision clocks behind the float ones, for waits that must not drift.
    static inline double timeAsDouble = 0.0;
    static inline double unscaledTimeAsDouble = 0.0;

    /// Back to the state of a freshly started process (used between test cases).
    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.0f;
        timeScale = 1.0f;
        fixedDeltaTime = 1.0f / 60.0f;
        time = unscaledTime = realtimeSinceStartup = fixedTime = 0.0f;
        frameCount = 0;
        inFixedTimeStep = false;
        timeAsDouble = unscaledTimeAsDouble = 0.0;
    }
};

}  // namespace engine
