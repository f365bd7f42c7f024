#pragma once
// The end road with its finale ("Run/EndRoad", replacing the bare road): the road itself
// (EndRoadTemplate), the EndScript marker, the NewEndScript that lays out the hundred
// platforms ahead, and three glass walls the flying enemy smashes through.
#include "engine/core/Prefab.h"

using engine::Prefab;

class FinaleRoad {
public:
    /// Where the walls stand along the road (its +z) and the number each shows. The enemy is
    /// launched about 15 units before the road begins; the strongest launch comes down again
    /// near z 168, so the last wall stands where that first arc still passes it.
    struct WallSpot {
        float z;
        float multi;
    };
    static constexpr WallSpot kWalls[] = {{30.0f, 1.5f}, {95.0f, 2.0f}, {150.0f, 3.0f}};
    static Prefab Make();
};
