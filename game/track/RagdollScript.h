#pragma once
// Switches a body between its animation (every part kinematic, the animator posing it) and
// physics (the animator off, every part a free rigid body). Used by the end enemy; works on any
// figure whose parts carry Rigidbody components under this component's object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class Rigidbody;
}  // namespace engine

using engine::Component;
using engine::Ref;
using engine::Rigidbody;
using engine::Vec3;

class RagdollScript : public Component {
public:
    /// (editor) Bodies the switch leaves alone: neither switched nor launched.
    std::vector<Ref<Rigidbody>> ignore;
    /// The current state, true = physics. The editor value is applied before the first frame.
    bool ragdoll = false;

    /// Animated (false) or physics (true). Turning physics on also activates parts whose
    /// objects were inactive.
    void Ragdoll(bool on);
    /// Gives every managed body the velocity vel (making it dynamic first).
    void Velocity(Vec3 vel);

    /// Every rigid body under this object, inactive ones included, found before the first frame.
    const std::vector<Ref<Rigidbody>>& bodies() const { return rbs; }

    void Start() override;

private:
    bool Ignored(const Rigidbody* rb) const;
    void Collect();

    std::vector<Ref<Rigidbody>> rbs;
    bool collected_ = false;
};
