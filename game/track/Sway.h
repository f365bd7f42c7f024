#pragma once
// How far a swaying track object (a mine, a spike trap, a single building) stands from the
// place its level file gives it, across the road, at a moment of the run. The one rule for the
// object in the game, the paper walk, the autopilot and the level check, so that all four see
// the object in the same place at the same moment. The sine is the game's own, so a swing is
// the same natively and in the browser.
//
// The clock is the run clock: seconds of scaled game time since the run began (the tap that
// starts the character running), 0 before it. A runner that reaches distance d after t seconds
// of running meets the object at OffsetAt(t) from its placed offset.
#include <algorithm>
#include <cmath>

#include "engine/math/Maths.h"

struct Sway {
    /// Units to either side of the placed offset; 0 stands still.
    float amplitude = 0.0f;
    /// Seconds of run time for one full swing, there and back; 0 stands still.
    float period = 0.0f;
    /// Fraction of a swing already done when the run begins (0 to 1): 0 starts at the placed
    /// offset moving to the right, 0.25 starts at the right end.
    float phase = 0.0f;

    bool still() const { return !(amplitude > 0.0f) || !(period > 0.0f); }

    /// Units across the road from the placed offset (positive is to the right of the running
    /// direction) at `runSeconds` of the run clock.
    float OffsetAt(float runSeconds) const {
        if (still()) return 0.0f;
        constexpr double kTwoPi = 6.283185307179586;
        const double turns = static_cast<double>(runSeconds) / period + phase;
        return amplitude * static_cast<float>(engine::Maths::Sin(kTwoPi * (turns - std::floor(turns))));
    }

    /// The same for a runner `distanceAhead` units before the object, running on at `speed`
    /// units per second, at `runSecondsNow`: where the object will be when the runner gets there.
    float OffsetWhenReached(float runSecondsNow, float distanceAhead, float speed) const {
        return OffsetAt(runSecondsNow + std::max(distanceAhead, 0.0f) / std::max(speed, 0.01f));
    }
};
