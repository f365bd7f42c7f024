// The bot's nearest-place search must end where the plain walk it replaced ends, ties and
// skipped candidates included: a different index is a different decision in every run report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <vector>

#include "app/AutopilotNearest.h"

namespace {

// The walk the bot used to make: lowest index up, keeping only a strictly smaller miss.
size_t Walk(const std::vector<float>& keys, const std::vector<bool>& allowed, size_t first, size_t end, float at) {
    size_t best = end;
    float bestMiss = std::numeric_limits<float>::max();
    for (size_t i = first; i < end; ++i)
        if (allowed[i] && std::fabs(keys[i] - at) < bestMiss) {
            bestMiss = std::fabs(keys[i] - at);
            best = i;
        }
    return best;
}

size_t Nearest(const std::vector<float>& keys, const std::vector<bool>& allowed, size_t first, size_t end, float at) {
    return AutopilotNearest(
        first, end, at, [&](size_t i) { return keys[i]; }, [&](size_t i) { return static_cast<bool>(allowed[i]); });
}

TEST(AutopilotNearest, EndsWhereTheWalkEnds) {
    struct Case {
        const char* what;
        std::vector<float> keys;
        std::vector<bool> allowed;
        float at;
        size_t want;
    };
    const std::vector<Case> cases = {
        {"as near both ways: the lower", {0, 1, 2, 3}, {true, true, true, true}, 1.5f, 1},
        {"on a key", {0, 1, 2, 3}, {true, true, true, true}, 2.0f, 2},
        {"the nearest not let through", {0, 1, 2, 3}, {true, false, false, true}, 1.4f, 0},
        {"equal keys: the first of them", {0, 1, 1, 1, 4}, {true, false, true, true, true}, 1.2f, 2},
        {"equal keys above the point", {0, 2, 2, 5}, {false, true, true, true}, 1.5f, 1},
        {"below every key", {3, 4, 5}, {true, true, true}, -10.0f, 0},
        {"above every key", {3, 4, 5}, {true, true, true}, 10.0f, 2},
        {"none let through", {3, 4, 5}, {false, false, false}, 4.0f, 3},
        {"nothing to search", {}, {}, 0.0f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Nearest(c.keys, c.allowed, 0, c.keys.size(), c.at), c.want) << c.what;
        EXPECT_EQ(Walk(c.keys, c.allowed, 0, c.keys.size(), c.at), c.want) << c.what << " (the walk)";
    }
    // No miss is a number: the walk takes none, and whatever the search names is turned down
    // by the same "less than the best so far" the callers ask.
    const std::vector<float> keys = {0, 1, 2};
    const std::vector<bool> all(3, true);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Walk(keys, all, 0, 3, nan), 3u);
    const size_t got = Nearest(keys, all, 0, 3, nan);
    EXPECT_FALSE(got < 3 && std::fabs(keys[got] - nan) < std::numeric_limits<float>::max());
}

TEST(AutopilotNearest, AgreesWithTheWalkOnManyRoads) {
    std::mt19937 random(20270103u);
    for (int round = 0; round < 20000; ++round) {
        const size_t n = random() % 12;
        std::vector<float> keys(n);
        std::vector<bool> allowed(n);
        // Few distinct keys (on a 0.1 grid, as the places across the road), so ties come often.
        float key = -1.0f + 0.1f * static_cast<float>(random() % 5);
        for (size_t i = 0; i < n; ++i) {
            key += 0.1f * static_cast<float>(random() % 3);
            keys[i] = key;
            allowed[i] = random() % 3 != 0;
        }
        const size_t first = n ? random() % (n + 1) : 0;
        const size_t end = first + (n - first ? random() % (n - first + 1) : 0);
        const float at = -1.5f + 0.05f * static_cast<float>(random() % 80);
        ASSERT_EQ(Nearest(keys, allowed, first, end, at), Walk(keys, allowed, first, end, at))
            << "round " << round << ", point " << at;
    }
}

}  // namespace
