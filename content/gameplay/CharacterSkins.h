#pragma once
// The character's figures: one skin per fusion record and monster stage, built from simple
// shapes so that each form reads at a glance - the second kind's colour on the body, the first
// kind's on the head, and each kind's own mark (flames, a heart, lightning spikes, a fin) from
// stage 1 on; stage 2 adds a crown, shoulder plates and a tail and stands taller. Every skin
// carries its own Animator playing the shared controller.
#include <memory>

#include "game/gameplay/PortalTypes.h"

namespace engine {
class AnimatorController;
class GameObject;
class Transform;
}  // namespace engine

using engine::AnimatorController;
using engine::GameObject;
using engine::Transform;

class CharacterSkins {
public:
    /// The controller every skin plays: float "run", bools "attack", "collect", "die"; states
    /// "Idle", "Run", "Attack" (event "AnimAttack" at each blow), "Collect", "Die".
    static std::shared_ptr<const AnimatorController> Controller();
    /// Builds the skin of form (fus1, fus2) at stage 0..2 under parent, inactive. The meshes
    /// are shared between every character built in the process.
    static GameObject* Build(PortalFusion fus1, PortalFusion fus2, int stage, Transform* parent);
    /// Overall height of a skin in local units (before the character's health scale).
    static float Height(int stage);
};
