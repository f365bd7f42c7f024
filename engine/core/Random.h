#pragma once
#include <cstdint>

#include "engine/math/Vec3.h"

namespace engine {

/// One stream of random numbers (xorshift128+), seeded so that runs repeat exactly.
class RandomStream {
public:
    void InitState(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Float in [min, max], both ends included.
    float Range(float min, float max);
    /// Float in [0, 1].
    float value();
    Vec3 insideUnitSphere();
    Vec3 onUnitSphere();
    uint64_t NextBits();

private:
    uint64_t s_[2] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull};
};

/// The game's one random stream, seeded from the command line so runs repeat exactly.
class Random {
public:
    /// Seeds the game's stream and, from the same seed, the look's.
    static void InitState(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive) { return game_.Range(minInclusive, maxExclusive); }
    /// Float in [min, max], both ends included.
    static float Range(float min, float max) { return game_.Range(min, max); }
    /// Float in [0, 1].
    static float value() { return game_.value(); }
    static Vec3 insideUnitSphere() { return game_.insideUnitSphere(); }
    static Vec3 onUnitSphere() { return game_.onUnitSphere(); }
    static uint64_t NextBits() { return game_.NextBits(); }
    /// The stream of what only shows (debris, clouds, a label's jitter). Draws from it never
    /// shift the game's stream, so a run decides the same whether anything is drawn or not.
    static RandomStream& Look() { return look_; }

    /// Both streams, unseeded; Reset puts them back with `= {}`.
    struct State {
        RandomStream game;
        RandomStream look;
    };
    static void Reset() { state_ = {}; }

private:
    static State state_;
    static constexpr RandomStream& game_ = state_.game;
    static constexpr RandomStream& look_ = state_.look;
};
inline Random::State Random::state_;

}  // namespace engine
