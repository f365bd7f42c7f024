/*
 * Spreads a 64-bit seed over two state words, steps them in NextBits and shapes the bits into
 * ranges, floats and vectors. Each draw advances its stream, so adding or removing one changes
 * what later callers get.
 */
#include "Random.h"

#include <cmath>

#include "engine/math/Maths.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void RandomStream::InitState(uint64_t seed) {
    s_[0] = SplitMix(seed);
    s_[1] = SplitMix(seed);
}

uint64_t RandomStream::NextBits() {
    // xorshift128+
    uint64_t a = s_[0];
    const uint64_t b = s_[1];
    s_[0] = b;
    a ^= a << 23;
    s_[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
    return s_[1] + b;
}

int RandomStream::Range(int lo, int hi) {
    // An empty range returns without drawing, leaving the stream where it was.
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>(NextBits() % span));
}

// The top 24 bits fit a float exactly; the largest, 16777215, divides to exactly 1.
float RandomStream::value() { return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1); }

float RandomStream::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

Vec3 RandomStream::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::fmax(0.0f, 1 - z * z));
    return {r * Maths::Cos(a), r * Maths::Sin(a), z};
}

// The cube root evens out density by volume: 0.125 gives radius 0.5, which encloses an eighth of
// the sphere.
Vec3 RandomStream::insideUnitSphere() { return onUnitSphere() * Maths::Cbrt(value()); }

void Random::InitState(uint64_t seed) {
    game_.InitState(seed);
    // A different start from the same seed, so the look's stream is not the game's repeated.
    look_.InitState(seed ^ 0x5DEECE66Dull);
}

}  // namespace engine
