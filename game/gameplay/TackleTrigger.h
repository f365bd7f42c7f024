#pragma once
// A trigger volume across the track where the sprint begins. When the character ("Player")
// enters it, it raises its event once; the level content binds the event to
// PlayerScript.TackleMode, the way a level designer wires a trigger to a call.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"

using engine::Collider;
using engine::Component;
using engine::Event;

class TackleTrigger : public Component {
public:
    /// (editor) Raised the first time the character enters the volume.
    Event<> onEnter;
    bool raised() const { return raised_; }
    void OnTriggerEnter(Collider& other) override;

private:
    bool raised_ = false;
};
