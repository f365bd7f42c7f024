#pragma once
// A spike trap: its spikes spring up once the character comes within 15 units. The damage of
// standing in it is the character's own contact handling (its volume is tagged "Spikes").
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class Animator;
}  // namespace engine

using engine::Animator;
using engine::Component;
using engine::Ref;
using engine::Vec3;

class SpikeScript : public Component {
public:
    /// Has the bool "spike", false in the template.
    Ref<Animator> anim;

    bool up() const { return aktiv_; }

    void Start() override;
    void Update() override;

private:
    Vec3 pos_{};
    bool aktiv_ = false;
    float t_ = 0.0f;
};
