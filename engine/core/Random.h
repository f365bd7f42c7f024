#pragma once
#include <cstdint>

#include "../math/Vec3.h"

namespace engine {

/// The game's one random stream, seeded from the command line so runs repeat exactly.
class Random {
public:
    static void InitState(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float value();
    static Vec3 insideUnitSphere();
    static Vec3 onUnitSphere();
    static uint64_t NextBits();
};

}  // namespace engine
