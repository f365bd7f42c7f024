#pragma once
// The haptic cool-down: at most one pulse per Config::GameSettings::hapticTime (0.1 s) of real
// time. SA::PlayHaptic plays only while hapticReady is true and clears it; the start-up
// component that lives for the whole process (Initialize) calls CheckHaptic after each frame's
// updates, which opens the gate again once enough real time has passed. Until that component
// runs, a cleared gate stays shut.
class HapticCooldown {
public:
    HapticCooldown() = delete;

    /// The gate at its start; Reset puts it back with `= {}`.
    struct State {
        bool hapticReady = true;
        float hapticTime = 0.0f;
    };
    static State state;
    /// Open: the next pulse may play.
    static constexpr bool& hapticReady = state.hapticReady;
    /// Real seconds since the gate shut.
    static constexpr float& hapticTime = state.hapticTime;

    /// After each frame's updates, with that frame's real (unscaled) duration.
    static void CheckHaptic(float unscaledDeltaTime);
    /// Open, timer at 0 (between tests).
    static void Reset() { state = {}; }
};

inline HapticCooldown::State HapticCooldown::state;
