#pragma once
// An element effect (fire, earth, water) that travels below the character while its element
// holds the top monster stage. The level spawner names the three of them.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

using engine::Component;
using engine::ParticleSystem;
using engine::Ref;
using engine::Transform;

class EnvParticle : public Component {
public:
    /// (editor) The effect.
    Ref<ParticleSystem> ps;

    /// On (true): follow the character and play; off: stop following and stop the effect.
    void Aktiv(bool a);
    bool following() const { return follow_; }

    void Start() override;
    void Update() override;

private:
    Ref<Transform> tr_;
    bool follow_ = false;
};
