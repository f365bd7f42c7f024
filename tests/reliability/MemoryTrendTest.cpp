// The soak's memory measure on made-up series of a round of 12 levels: what it must let pass
// and what it must catch, each with the level-to-level noise of a real run (a few KB, fixed
// per level file, plus a little at random from a fixed seed).
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "MemoryTrend.h"

namespace {
constexpr size_t kRound = 12, kWarm = 2 * kRound, kLevels = kWarm + MemoryTrend::LevelsNeeded(kRound);

// Levels from the first level start on: 20 MB, each level file's own share, a little noise,
// and what the case adds at level i.
std::vector<double> Series(size_t levels, const std::function<double(size_t)>& extra) {
    std::mt19937 dice(7);
    std::uniform_real_distribution<double> noise(-1.5, 1.5);
    std::vector<double> kb;
    for (size_t i = 0; i < levels; ++i)
        kb.push_back(20000.0 + 4.0 * static_cast<double>((i * 5) % kRound) + noise(dice) + extra(i));
    return kb;
}
}  // namespace

TEST(MemoryTrend, AStepPassesAndASteadyLeakFails) {
    struct Case {
        const char* what;
        std::function<double(size_t)> extra;
        bool leak;
    };
    std::vector<Case> cases = {
        {"flat", [](size_t) { return 0.0; }, false},
        // Where a fitted line over the window was pulled up most: the step in its middle.
        {"35 KB once, mid-window", [](size_t i) { return i >= kWarm + kRound + kRound / 2 ? 35.0 : 0.0; }, false},
        {"35 KB once, right after the warm-up", [](size_t i) { return i >= kWarm + 1 ? 35.0 : 0.0; }, false},
        {"35 KB once, at the last level", [](size_t i) { return i + 1 == kLevels ? 35.0 : 0.0; }, false},
        {"the warm-up filling caches", [](size_t i) { return i < kWarm ? 3.0 * static_cast<double>(i) : 72.0; }, false},
        {"0.2 KB a level, what the run report's records take", [](size_t i) { return 0.2 * static_cast<double>(i); },
         false},
        {"1 KB every level", [](size_t i) { return static_cast<double>(i); }, true},
        {"12 KB on one level of each round", [](size_t i) { return 12.0 * static_cast<double>((i + 5) / kRound); },
         true},
        {"1 KB every level and a 35 KB step", [](size_t i) { return static_cast<double>(i) + (i >= 40 ? 35.0 : 0.0); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<double> growth = MemoryTrend::GrowthPerLevel(Series(kLevels, c.extra), kWarm, kRound);
        ASSERT_TRUE(growth);
        if (c.leak)
            EXPECT_GT(*growth, MemoryTrend::kLimitKilobytesPerLevel);
        else
            EXPECT_LT(*growth, MemoryTrend::kLimitKilobytesPerLevel);
    }
}

TEST(MemoryTrend, AWindowTooShortToTellAStepFromALeakGivesNoFigure) {
    auto flat = [](size_t) { return 0.0; };
    EXPECT_FALSE(MemoryTrend::GrowthPerLevel(Series(kLevels - 1, flat), kWarm, kRound));
    EXPECT_TRUE(MemoryTrend::GrowthPerLevel(Series(kLevels, flat), kWarm, kRound));
}
