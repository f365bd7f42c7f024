#pragma once
// The player's progress and options, and the few run-time values of the level in play. Process-
// wide: they survive scene loads. The first seven reach the save file (SA::Hide::Save/Load); the
// rest live only as long as the process.
#include <cstdint>
#include <optional>

struct Values {
    Values() = delete;

    // Saved.
    static inline bool privacyPolicyAccepted = false;
    /// Counts from 0; the player sees currentLevel + 1.
    static inline int32_t currentLevel = 0;
    /// Kept as the file held it; nothing in this game changes it.
    static inline int32_t allLevels = 0;
    /// Kept as the file held it; nothing in this game changes it.
    static inline int32_t money = 0;
    static inline bool soundOn = true;
    static inline bool hapticOn = true;
    static inline bool firstStart = true;

    // Not saved.
    /// Whether the device can play haptic pulses; found at start-up.
    static inline bool hapticAvailable = false;
    /// Seconds of real time the level in play has run.
    static inline float neededTime = 0.0f;
    /// No value until the level ends; then whether it was won.
    static inline std::optional<bool> levelCompleted;
    static inline float fillBar = 0.0f;

    /// Every value back to the state of a fresh install (tests, and nothing else).
    static void ResetToDefaults() {
        privacyPolicyAccepted = false;
        currentLevel = allLevels = money = 0;
        soundOn = hapticOn = firstStart = true;
        hapticAvailable = false;
        neededTime = 0.0f;
        levelCompleted.reset();
        fillBar = 0.0f;
    }
};
