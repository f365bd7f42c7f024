#pragma once
// The rule of the road: how wide a level's road is when its file says nothing, and how far from
// the centre line a body may stand on it. The character holds itself to it, and the autopilot,
// the level files and the level controller take their numbers from here, so that all of them
// agree on where the edge is.
#include <algorithm>

struct RoadRules {
    /// Width of a level's road, in world units, when its file gives none.
    static constexpr float kDefaultWidth = 8.0f;

    /// How far from the centre line the centre of a body `halfWidth` across may stand on a road
    /// `width` wide: its side then touches the road's edge. Never below 0: a body wider than the
    /// road keeps to the centre line.
    static float Limit(float width, float halfWidth) { return std::max(0.0f, width * 0.5f - halfWidth); }
};
