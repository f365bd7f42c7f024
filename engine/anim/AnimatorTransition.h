#pragma once
#include <string>
#include <vector>

#include "AnimatorCondition.h"

namespace engine {

/// A way out of a state (or out of any state) into the state named destination. It fires when
/// every condition holds and, with hasExitTime, once the state's normalized time has reached
/// exitTime. A transition without conditions and without exit time never fires. Triggers it
/// tests are consumed when it fires.
struct AnimatorTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// Normalized time of the source state (1 = the end of its first play).
    float exitTime = 1.0f;
    /// Cross-fade length in seconds; 0 switches at once.
    float duration = 0.0f;
    /// Normalized time at which the destination starts.
    float offset = 0.0f;
    /// For "any state" transitions: may fire while the destination is already playing.
    bool canTransitionToSelf = false;

    AnimatorTransition& When(AnimatorCondition c) {
        conditions.push_back(std::move(c));
        return *this;
    }
    AnimatorTransition& ExitTime(float normalized) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
    AnimatorTransition& Duration(float seconds) {
        duration = seconds;
        return *this;
    }
};

}  // namespace engine
