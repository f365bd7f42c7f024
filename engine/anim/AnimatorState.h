#pragma once
#include <functional>
#include <string>
#include <vector>

#include "AnimationEvent.h"
#include "AnimatorTransition.h"

namespace engine {

class Transform;

/// A procedural clip: poses the children of root for a normalized time in 0..1 (the animator
/// wraps looping states and clamps the others). weight is how far to blend from the pose the
/// transforms already have toward this clip's pose (1 = set it outright); during a cross-fade
/// the outgoing state is applied at full weight first, then the incoming one at the fade's
/// weight, so a clip that blends by weight fades correctly.
using Motion = std::function<void(Transform& root, float normalizedTime, float weight)>;

/// One state of an animator layer: a clip of length seconds, looping or not, with its events
/// and its transitions out.
struct AnimatorState {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    /// Multiplies the animator's speed for this state.
    float speed = 1.0f;
    Motion motion;
    std::vector<AnimationEvent> events;
    std::vector<AnimatorTransition> transitions;

    AnimatorTransition& AddTransition(std::string destination) {
        transitions.push_back({});
        transitions.back().destination = std::move(destination);
        return transitions.back();
    }
    AnimatorState& AddEvent(float normalizedTime, std::string functionName) {
        events.push_back({normalizedTime, std::move(functionName)});
        return *this;
    }
};

}  // namespace engine
