#pragma once
// The end enemies as ragdolls: the twelve jointed bodies of RagdollBuilder, every collider
// tagged "EnemyEnd", dressed part by part in one of the run's end-enemy looks (EndEnemyLooks),
// with EndEnemy, RagdollScript and an idle sway on the root. The figure stands on the root's
// origin facing its +z; the level spawner turns it toward the arriving character.
#include "content/gameplay/EndEnemyLooks.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}  // namespace engine

using engine::GameObject;
using engine::Prefab;

class EndEnemyRagdoll {
public:
    /// Builds the enemy of look `index` under root.
    static void Build(GameObject& root, int index);
    /// The template of look `index`, as "Run/EndEnemyN" registers it.
    static Prefab Make(int index);
};
