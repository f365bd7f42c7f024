#pragma once
// Sits next to a skin's Animator and relays the attack animation's "AnimAttack" event to the
// character, which plays the hit effect at each blow.
#include <string>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"

using engine::AnimationEventReceiver;
using engine::Component;

class AnimHandler : public Component, public AnimationEventReceiver {
public:
    /// The event's target: PlayerScript.scr.AnimAttack(); nothing without a live character.
    void AnimAttack();
    /// Called by the Animator on the same object during its advance.
    void OnAnimationEvent(const std::string& functionName) override;
};
