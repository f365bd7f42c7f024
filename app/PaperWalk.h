#pragma once
// Every way through a level on paper: at each object that offers a choice (a gate pair, a lone
// gate, a portal) every way is tried, in every combination, with the effect each kind's
// descriptor gives (LevelObjectKinds). Every runner collects every human, steps round mines,
// water and single buildings, and pays for what fills the road (spikes, building pairs). The
// share of combinations that reach the sprint alive is the level's place on the difficulty
// curve.
#include <cstdint>

#include "content/gameplay/LevelFile.h"
#include "content/gameplay/PaperRun.h"

class PaperWalk {
public:
    struct Result {
        /// Combinations walked, and how many reached the sprint with health left.
        uint64_t combinations = 0;
        uint64_t surviving = 0;
        /// True when there were too many to walk each, and a fixed random sample was walked.
        bool sampled = false;
        /// surviving / combinations (1 for a level without choices that survives).
        double share = 0.0;
        /// The way to the most health at the sprint, and the way to the least (a lost one when
        /// any is lost: the one that runs out first).
        PaperRun::Result best, worst;
    };

    /// Walks level from the start with startHealth up to the sprint trigger at sprintAt.
    static Result Walk(const LevelFile& level, float sprintAt, int32_t startHealth);

    /// More combinations than this are sampled instead of walked one by one.
    static constexpr uint64_t kMostWalked = 1u << 20;
};
