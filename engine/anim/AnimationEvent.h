#pragma once
#include <string>

namespace engine {

/// A named call at a normalized time of a state's play (0 = its start, 1 = its end). The
/// Animator delivers it to the handler registered under functionName in Animator::events and
/// to every AnimationEventReceiver on the animator's object.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
};

}  // namespace engine
