#pragma once
#include <string>
#include <vector>

/// The outcome of one played level, as the run report lists it.
struct LevelResult {
    int number = 0;       // 1-based level number shown to the player
    std::string outcome;  // "win" or "lose"
    double seconds = 0;   // real seconds from start tap to the end call
    int finalHealth = 0;
};

/// The character's health right after one change, at a game-clock second.
struct HealthSample {
    double t = 0;
    int health = 0;
};

/// Levels finished in this process, in order.
struct RunRecord {
    static inline std::vector<LevelResult> levels;
    /// Every change of the character's health, in order (the report's health timeline).
    static inline std::vector<HealthSample> health;
    /// Appends one sample; a runaway run stops recording rather than growing without end.
    static void RecordHealth(double t, int value) {
        if (health.size() < kMaxHealthSamples) health.push_back({t, value});
    }
    static constexpr size_t kMaxHealthSamples = 200000;
};
