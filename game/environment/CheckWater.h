#pragma once
// Sits on the character: entering a volume tagged "Water" drowns it and the run is lost.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

using engine::Collider;
using engine::Component;

class CheckWater : public Component {
public:
    /// Calls PlayerScript::scr->Die() for every entry into a "Water" trigger; the character
    /// makes sure the run ends only once.
    void OnTriggerEnter(Collider& other) override;
};
