#pragma once
// Every way through a level on paper: at each object that offers a choice (a gate pair, a lone
// gate, a portal) every way is tried, in every combination, with the effect each kind's
// descriptor gives (LevelObjectKinds). Every runner collects every human, steps round mines,
// water and single buildings, and pays for what fills the road (spikes, building pairs). The
// share of combinations that reach the sprint alive is the level's place on the difficulty
// curve; the way to the most health is the best line a bot can follow, and the first choice
// after which a combination can no longer survive is what a designer retunes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/gameplay/LevelFile.h"
#include "content/gameplay/PaperRun.h"

class PaperWalk {
public:
    /// One object that offers a choice, in the order a runner meets them.
    struct Choice {
        float distance = 0.0f;
        float offset = 0.0f;
        std::string kind;
        /// The ways past it, each by its short name ("left +10", "portal Fire").
        std::vector<std::string> ways;
    };
    /// A way at a choice that dooms every combination taking it, where another way there does not.
    struct Deadly {
        size_t choice = 0;
        int way = 0;
        /// Dying combinations whose first deadly choice this is.
        uint64_t combinations = 0;
    };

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
        /// The choices walked, and the way the best line takes at each.
        std::vector<Choice> choices;
        std::vector<int> bestWays;
        /// Every first deadly choice, the most common first (not filled when sampled).
        std::vector<Deadly> deadly;
    };

    /// Walks level from the start with startHealth up to the sprint trigger at sprintAt.
    static Result Walk(const LevelFile& level, float sprintAt, int32_t startHealth);
    /// Walks the rest of the level from `from` units on, with `health` there; the choices are
    /// those after `from`.
    static Result WalkFrom(const LevelFile& level, float sprintAt, int32_t health, float from);
    /// One way through from the start: at each choice `pick` names the way from the run so far.
    static PaperRun::Result Follow(const LevelFile& level, float sprintAt, int32_t startHealth,
                                   const std::function<int(const Choice&, const PaperRun&)>& pick);
    /// Where the sprint starts (the first tackle_start), or the track's length when none.
    static float SprintAt(const LevelFile& level);

    /// More combinations than this are sampled instead of walked one by one.
    static constexpr uint64_t kMostWalked = 1u << 20;
};
