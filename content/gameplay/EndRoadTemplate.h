#pragma once
// The end road ("Run/EndRoad"): the wide straight stretch beyond the track where the sprint
// ends and the end enemy flies over the platforms. Its origin sits 15 units past the track's
// last point; it reaches back over that gap and 520 units ahead along its +z.
#include "engine/core/Prefab.h"

using engine::Prefab;

class EndRoadTemplate {
public:
    static constexpr float kWidth = 16.0f;
    static constexpr float kBack = 16.0f;
    static constexpr float kAhead = 520.0f;
    static Prefab Make();
};
