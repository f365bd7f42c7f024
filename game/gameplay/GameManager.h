#pragma once
// The level spawner: at the game scene's creation it resets the game speed, before the first
// frame it builds the current level from its template and adds the level's end (the end road
// beyond the track's last point, a random end enemy on that point facing the character). It
// also carries the shared references other parts read (element effects, materials).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
struct Prefab;
}  // namespace engine

using engine::Component;
using engine::GameObject;
using engine::Material;
using engine::Prefab;
using engine::Ref;

class EnvParticle;
class LevelController;

class GameManager : public Component {
public:
    /// The live spawner, set at creation (before the character is created).
    static inline Ref<GameManager> scr;

    /// The spawned level's root; set by SpawnLevel.
    Ref<LevelController> lvl;
    /// (editor) The element effects switched by the monster-stage check.
    Ref<EnvParticle> fireEffet;
    Ref<EnvParticle> erdeEffet;
    Ref<EnvParticle> waterEffet;
    /// (editor) An explicit level list; when it holds a template it replaces the numbered
    /// "Levels/LevelN" resources. Templates are registered resources, not owned here.
    std::vector<const Prefab*> lvls;
    /// (editor) The road piece placed after the track.
    const Prefab* endRoad = nullptr;
    /// (editor) Read by the buildings.
    bool lerpMaterial = false;
    std::vector<std::shared_ptr<Material>> buildingMat;
    /// (editor) Colours of the end platforms.
    std::vector<std::shared_ptr<Material>> endMats;
    /// (editor) Read by no behaviour.
    bool tut = false;
    /// (editor) How many numbered level resources exist.
    int32_t levelCount = 1;
    /// (editor) One of these is chosen at random for each level.
    std::vector<const Prefab*> endEnemy;

    /// Builds the current level's template and stores its controller in lvl.
    void SpawnLevel();
    /// The end road beyond the track and a random end enemy on its last point.
    void SpawnEnd();

    /// The end road and end enemy SpawnEnd made (null before it ran).
    GameObject* spawnedEndRoad() const { return endRoadObject_.get(); }
    GameObject* spawnedEndEnemy() const { return endEnemyObject_.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Ref<GameObject> endRoadObject_;
    Ref<GameObject> endEnemyObject_;
};
