#pragma once
// The search both of the bot's aims share: the flight's platform nearest the landing along the
// road, and the run's free place nearest its line across it. Each used to walk every candidate
// from the lowest up, keeping one only when it missed by strictly less than the best so far;
// this finds the same one from the middle out, so the bot decides as it always has.
#include <cmath>
#include <cstddef>

/// Of the indices [first, end), whose keys key(i) do not fall as i grows, the one a walk from
/// `first` up ends on when it takes each index that allowed(i) lets through and that misses `at`
/// (std::fabs(key(i) - at)) by less than any before it: of equally near ones the lowest. `end`
/// when none is let through. The misses grow both ways from `at`, so only the nearest allowed
/// index on each side (and, below, any as near under it) is read.
template <class Key, class Allowed>
size_t AutopilotNearest(size_t first, size_t end, float at, Key&& key, Allowed&& allowed) {
    // The first index at or past `at`.
    size_t lo = first, hi = end;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (key(mid) < at)
            lo = mid + 1;
        else
            hi = mid;
    }
    auto miss = [&](size_t i) { return std::fabs(key(i) - at); };
    size_t after = lo;
    while (after < end && !allowed(after)) ++after;
    size_t before = lo;
    while (before > first && !allowed(before - 1)) --before;
    if (before == first) return after;
    --before;
    for (size_t k = before; k > first;) {
        --k;
        if (miss(k) > miss(before)) break;
        if (allowed(k)) before = k;
    }
    return after < end && miss(after) < miss(before) ? after : before;
}
