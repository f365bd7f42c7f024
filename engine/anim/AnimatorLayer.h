#pragma once
#include <string>
#include <vector>

#include "AnimatorState.h"
#include "AnimatorTransition.h"

namespace engine {

/// A layer of an AnimatorController: its states, the one it starts in, and the transitions
/// that may leave whatever state is playing ("any state").
struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    /// The state entered at bind and Rebind; empty means the first state.
    std::string defaultState;
    std::vector<AnimatorTransition> anyStateTransitions;
    /// Weight given to this layer's motions (layer 0 is always applied at 1).
    float defaultWeight = 1.0f;

    /// Adds a state. Call AddState for every state before keeping references to them: adding
    /// moves the earlier ones.
    AnimatorState& AddState(std::string stateName, float length = 1.0f, bool loop = true, Motion motion = {}) {
        states.push_back({});
        AnimatorState& s = states.back();
        s.name = std::move(stateName);
        s.length = length;
        s.loop = loop;
        s.motion = std::move(motion);
        return s;
    }
    AnimatorState* FindState(const std::string& stateName) {
        for (auto& s : states)
            if (s.name == stateName) return &s;
        return nullptr;
    }
    AnimatorTransition& AddAnyStateTransition(std::string destination) {
        anyStateTransitions.push_back({});
        anyStateTransitions.back().destination = std::move(destination);
        return anyStateTransitions.back();
    }
};

}  // namespace engine
