#pragma once
#include <string>

namespace engine {

/// Mix into a Component on the same object as an Animator to receive its animation events by
/// name (alongside the handlers in Animator::events). Called during the animator's advance,
/// after LateUpdate.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& functionName) = 0;
};

}  // namespace engine
