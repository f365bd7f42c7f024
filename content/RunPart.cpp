// The run's part of the game scene (level spawner, slow motion, input settings, the character,
// the camera rig, the sun) and the run's templates.
#include <string>

#include "SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/render/Light.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Settings.h"
#include "game/gameplay/TimeManager.h"
#include "run/CameraRig.h"
#include "run/CharacterTemplate.h"
#include "run/EndEnemyLooks.h"
#include "run/EndRoadTemplate.h"
#include "run/LevelLibrary.h"
#include "track/TrackLook.h"

void BuildRunPart(Scene&) {
    // The spawner first: the character's creation reads it.
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->levelCount = LevelLibrary::levelCount > 0 ? LevelLibrary::levelCount : 1;
    manager->endRoad = Resources::Load("Run/EndRoad");
    // The building materials the zones recolour (content/track).
    manager->buildingMat = TrackLook::BuildingMaterials();
    for (int i = 1; i <= EndEnemyLooks::kCount; ++i)
        if (const Prefab* enemy = Resources::Load("Run/EndEnemy" + std::to_string(i)))
            manager->endEnemy.push_back(enemy);

    GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    // Before the character, so the first drag is already measured against the screen.
    GameObject::Create("Settings")->AddComponent<Settings>();

    Instantiate(Resources::Load("Run/Character"));
    CameraRig::Build();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quat::Euler(50, -30, 0));
    auto* light = sun->AddComponent<Light>();
    light->type = Light::Type::Directional;
    light->color = {1.0f, 0.96f, 0.9f, 1};
    light->intensity = 1.1f;
    light->shadows = LightShadows::Soft;
    light->shadowStrength = 0.6f;
}

void RegisterRunTemplates() {
    Resources::Register("Run/Character", CharacterTemplate::Make());
    Resources::Register("Run/EndRoad", EndRoadTemplate::Make());
    for (int i = 0; i < EndEnemyLooks::kCount; ++i)
        Resources::Register("Run/EndEnemy" + std::to_string(i + 1), EndEnemyLooks::Make(i));
}
