#pragma once
// The soak's measure of memory growth, from the heap figure taken at each level start.
//
// A least-squares line through a short window is pulled up by any one-time step (a cache or a
// pool that grows once, ~35 KB, inside the window) as much as by a leak, so it fails by where
// the dice put the step. This measure compares each level start with the start one round
// later (the same level file, so the level's own share of the figure cancels) and takes the
// median of those round-over-round growths, per level:
//   - a steady leak of L KB a level, on every level or all of it on one level of the round,
//     adds L x round to every comparison, so the median is L;
//   - a one-time step changes only the comparisons that span it, at most `round` of them; with
//     more than twice as many that do not span it, the median is one of those, and the step
//     does not count at all.
// Hence the window must hold at least three rounds and one level after the warm-up.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace MemoryTrend {

/// Growth that fails the soak, in KB a level: well above the few records a level adds to the
/// run report by design (0.2 KB a level at seed 1), well below a leak of a kilobyte a level.
constexpr double kLimitKilobytesPerLevel = 0.75;

/// Levels the window needs for the median to stand clear of one step.
constexpr size_t LevelsNeeded(size_t round) { return 3 * round + 1; }

/// The median growth per level of kilobytes[i + round] - kilobytes[i] over the window that
/// starts at `from`; nothing when the window is too short to tell a step from a leak.
inline std::optional<double> GrowthPerLevel(const std::vector<double>& kilobytes, size_t from, size_t round) {
    if (round == 0 || kilobytes.size() < from + LevelsNeeded(round)) return std::nullopt;
    std::vector<double> growth;
    for (size_t i = from; i + round < kilobytes.size(); ++i)
        growth.push_back((kilobytes[i + round] - kilobytes[i]) / static_cast<double>(round));
    std::sort(growth.begin(), growth.end());
    size_t n = growth.size();
    return n % 2 ? growth[n / 2] : (growth[n / 2 - 1] + growth[n / 2]) / 2.0;
}

}  // namespace MemoryTrend
