#pragma once
#include <string>
#include <vector>

/// The outcome of one played level, as the run report lists it.
struct LevelResult {
    int number = 0;            // 1-based level number shown to the player
    std::string outcome;       // "win" or "lose"
    double seconds = 0;        // real seconds from start tap to the end call
    int finalHealth = 0;
};

/// Levels finished in this process, in order.
struct RunRecord {
    static inline std::vector<LevelResult> levels;
};
