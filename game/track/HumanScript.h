#pragma once
// A small figure on the track. Touching it adds its health to the character; the magnet pulls
// it in; in the element-collecting mode it shows the pickup of the character's element instead,
// and the figure stays visible for as long as no pickup stands in for it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

using engine::Animator;
using engine::Component;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Ref;
using engine::Transform;
using engine::Vec3;

class HumanScript : public Component {
public:
    /// (editor, may be empty) Played, detached, when the human is collected.
    Ref<ParticleSystem> ps;
    /// What collecting adds to the character; 1 from the first frame on, whatever the template says.
    int32_t health = 0;
    static constexpr int32_t kHealth = 1;
    /// The figure's animator, with a state "Idle".
    Ref<Animator> anim;
    /// From the first frame until collected.
    bool alive = false;
    /// The figure and the four element pickups (hidden in the template).
    Ref<GameObject> human;
    Ref<GameObject> fire;
    Ref<GameObject> water;
    Ref<GameObject> light;
    Ref<GameObject> heart;

    /// After a fusion: in the element-collecting mode, shows the pickup of the character's
    /// second slot and hides the figure behind it; a Human fusion shows none and the figure
    /// stays. Pickups are only ever shown, never hidden again.
    void ActivEle();
    /// The current world position (the magnet's range test).
    Vec3 GetPosition() const;
    /// Collected: no longer alive, the effect plays on detached, the object goes.
    void Die();
    /// One frame of the magnet flight toward the character (0.2 s of scaled time in all).
    void Magnet();

    float flight() const { return t_; }

    void Start() override;

private:
    void ShowFigureUnlessPickup();
    Ref<Transform> tr_;
    Vec3 start_{};
    float t_ = 0.0f;
};
