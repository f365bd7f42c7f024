#pragma once
// A pickup on the track; the character takes it on contact (tag "PowerUp") and activates the
// power it returns. The only power is the magnet.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/PowerUpType.h"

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

class PowerUpScript : public Component {
public:
    // The kind lives in PowerUpType.h so the character can hold one without this header.
    using Type = ::PowerUpType;

    /// The power granted.
    Type type = Type::None;
    /// The pickup's body.
    Ref<MeshRenderer> mr;
    /// Its trigger volume, tagged "PowerUp".
    Ref<Collider> col;
    Ref<ParticleSystem> psIdle;
    Ref<ParticleSystem> psCollect;

    /// Switches the pickup off (it cannot be taken twice), swaps the glow for the burst and
    /// returns its power.
    Type Collect();

    bool collected() const { return collected_; }

private:
    bool collected_ = false;
};
