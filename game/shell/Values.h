#pragma once
// The player's progress and options, and the few run-time values of the level in play. Process-
// wide: they survive scene loads. The first seven reach the save file (SA::Hide::Save/Load); the
// rest live only as long as the process.
#include <cstdint>
#include <optional>

struct Values {
    Values() = delete;

    /// The values below, at a fresh install's defaults; ResetToDefaults puts them back with `= {}`.
    struct State {
        // Saved.
        bool privacyPolicyAccepted = false;
        int32_t currentLevel = 0;
        int32_t allLevels = 0;
        int32_t money = 0;
        bool soundOn = true;
        bool hapticOn = true;
        bool firstStart = true;
        // Not saved.
        bool hapticAvailable = false;
        float neededTime = 0.0f;
        std::optional<bool> levelCompleted;
        float fillBar = 0.0f;
    };
    static State state;

    // Saved.
    static constexpr bool& privacyPolicyAccepted = state.privacyPolicyAccepted;
    /// Counts from 0; the player sees currentLevel + 1.
    static constexpr int32_t& currentLevel = state.currentLevel;
    /// Kept as the file held it; nothing in this game changes it.
    static constexpr int32_t& allLevels = state.allLevels;
    /// Kept as the file held it; nothing in this game changes it.
    static constexpr int32_t& money = state.money;
    static constexpr bool& soundOn = state.soundOn;
    static constexpr bool& hapticOn = state.hapticOn;
    static constexpr bool& firstStart = state.firstStart;

    // Not saved.
    /// Whether the device can play haptic pulses; found at start-up.
    static constexpr bool& hapticAvailable = state.hapticAvailable;
    /// Seconds of real time the level in play has run.
    static constexpr float& neededTime = state.neededTime;
    /// No value until the level ends; then whether it was won.
    static constexpr std::optional<bool>& levelCompleted = state.levelCompleted;
    static constexpr float& fillBar = state.fillBar;

    /// Every value back to the state of a fresh install (tests, and nothing else).
    static void ResetToDefaults() { state = {}; }
};

inline Values::State Values::state;
