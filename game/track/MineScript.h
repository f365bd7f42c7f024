#pragma once
// A mine: the first touch of the character sets it off once and costs 20 health.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

using engine::Collider;
using engine::Component;
using engine::MeshRenderer;
using engine::ParticleSystem;
using engine::Ref;

class MineScript : public Component {
public:
    /// The mine's trigger volume, switched off when it fires.
    Ref<Collider> collder;
    /// The mine's body, hidden when it fires.
    Ref<MeshRenderer> mesh;
    /// The explosion.
    Ref<ParticleSystem> ps;

    /// What a mine costs.
    static constexpr int kDamage = 20;

    bool fired() const { return activ_; }

    void OnTriggerEnter(Collider& other) override;

private:
    bool activ_ = false;
};
