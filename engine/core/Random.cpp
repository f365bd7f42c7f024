/*
 * Produces the game's random numbers from one shared 128-bit state, so each draw shifts the
 * results of later ones and call order matters for repeatable runs.
 */
#include "Random.h"

#include <cmath>

namespace engine {

namespace {
uint64_t s[2] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull};
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
    s[0] = SplitMix(seed);
    s[1] = SplitMix(seed);
}

uint64_t Random::NextBits() {
    // xorshift128+
    uint64_t a = s[0];
    const uint64_t b = s[1];
    s[0] = b;
    a ^= a << 23;
    s[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
    return s[1] + b;
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widening first keeps the full int range from overflowing; lo 3 and hi 7 give span 4 and
    // results 3 to 6.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>(NextBits() % span));
}

// Keeps the top 24 bits, which a float holds exactly; all ones gives exactly 1.
float Random::value() { return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

Vec3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::fmax(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// The cube root spreads points evenly by volume: a draw of 0.125 becomes radius 0.5.
Vec3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

}  // namespace engine
