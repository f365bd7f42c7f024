#pragma once
#include <string_view>

namespace engine {

/// What a layer is playing, as returned by Animator::GetCurrentAnimatorStateInfo. name views the
/// controller's own string: valid while that controller stays assigned.
struct AnimatorStateInfo {
    std::string_view name;
    /// Plays completed plus the fraction of the current one: 2.25 is a quarter into the third
    /// loop. Keeps growing past 1 for a state that does not loop (its pose holds the end).
    float normalizedTime = 0.0f;
    /// Seconds of one play at speed 1.
    float length = 0.0f;
    /// The state's speed times the animator's.
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

}  // namespace engine
