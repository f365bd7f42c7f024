#pragma once
#include <string>
#include <vector>

/// The outcome of one played level, as the run report lists it.
struct LevelResult {
    int number = 0;       // 1-based level number shown to the player
    std::string outcome;  // "win" or "lose"
    double seconds = 0;   // real seconds from start tap to the end call
    int finalHealth = 0;
    /// The force the sprint launched the end enemy with; < 0 when the level ended before it.
    double launchForce = -1;
    /// The multiplier of the platform the enemy landed on; 0 when it landed on none.
    double landedMultiplier = 0;
    /// Units along the finale from the launch to where the enemy landed or came to rest.
    double flightDistance = 0;
};

/// The character's health right after one change, at a game-clock second.
struct HealthSample {
    double t = 0;
    int health = 0;
};

/// Levels finished in this process, in order.
struct RunRecord {
    /// What this process has recorded, at its start; Reset puts it back with `= {}`.
    struct State {
        std::vector<LevelResult> levels;
        std::vector<HealthSample> health;
        double launchForce = -1;
        double landedMultiplier = 0;
        double flightDistance = 0;
    };
    static State state;

    static constexpr std::vector<LevelResult>& levels = state.levels;
    /// Every change of the character's health, in order (the report's health timeline).
    static constexpr std::vector<HealthSample>& health = state.health;
    /// Appends one sample; a runaway run stops recording rather than growing without end.
    static void RecordHealth(double t, int value) {
        if (health.size() < kMaxHealthSamples) health.push_back({t, value});
    }
    static constexpr size_t kMaxHealthSamples = 200000;

    /// The finale of the level being played, written by the sprint's hit and the final platform
    /// and moved into that level's result when it ends.
    static constexpr double& launchForce = state.launchForce;
    static constexpr double& landedMultiplier = state.landedMultiplier;
    static constexpr double& flightDistance = state.flightDistance;
    /// Appends a finished level with the finale it had, and clears the finale for the next one.
    static void EndLevel(LevelResult result) {
        result.launchForce = launchForce;
        result.landedMultiplier = landedMultiplier;
        result.flightDistance = flightDistance;
        launchForce = -1;
        landedMultiplier = flightDistance = 0;
        levels.push_back(std::move(result));
    }
    /// Nothing recorded (a new run, tests).
    static void Reset() { state = {}; }
};

inline RunRecord::State RunRecord::state;
