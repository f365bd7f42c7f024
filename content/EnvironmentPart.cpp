// The environment's part of the game scene - the cloud ring and the cloud fields, the fever
// wind, the element effects the level spawner switches, the water check on the character, the
// floating islands, and in a development configuration the tuning panel and the screenshot
// tool - and the environment's templates and level kinds.
#include <string>

#include "SceneParts.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "environment/EnvironmentKinds.h"
#include "environment/EnvironmentLook.h"
#include "environment/EnvironmentTemplates.h"
#include "environment/TuningPanel.h"
#include "game/environment/CheckWater.h"
#include "game/environment/CloudScript.h"
#include "game/environment/CloudSet.h"
#include "game/environment/EnvCheck.h"
#include "game/environment/EnvParticle.h"
#include "game/environment/SA_Screenshots.h"
#include "game/environment/WindScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/DeveloperOnly.h"

namespace {
// Components of objects the earlier parts built; during the scene's build nothing has woken
// yet, so the single instances are not published and the scene is searched instead.
template <class T>
T* FindInScene(Scene& scene) {
    for (auto& o : scene.objects())
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

void BuildClouds() {
    // At the world origin, where every track starts: the clouds are spawned around the origin
    // and the empty diamond in the middle keeps the first stretch of road clear.
    GameObject* ring = GameObject::Create("CloudRing");
    auto* clouds = ring->AddComponent<CloudScript>();
    for (int i = 1; i <= EnvironmentLook::kCloudShapes; ++i)
        if (const Prefab* p = Resources::Load("Environment/Cloud" + std::to_string(i))) clouds->prefCloud.push_back(p);

    // Three fields below the road, 150 units apart; each jumps ahead once the camera is past.
    GameObject* sets = GameObject::Create("CloudSets");
    sets->AddComponent<EnvCheck>();
    auto* leapfrog = sets->AddComponent<CloudSet>();
    for (int i = 0; i < 3; ++i) {
        GameObject* field = Instantiate(Resources::Load("Environment/CloudField"), sets->transform());
        if (!field) continue;
        field->transform()->SetPosition({0, -17.0f, 150.0f * static_cast<float>(i)});
        leapfrog->tr.push_back(field->transform());
    }
}

void BuildIslands() {
    // Islands floating over the cloud sea on both sides, well clear of any track's bends.
    GameObject* scenery = GameObject::Create("Scenery");
    scenery->AddComponent<EnvCheck>();
    struct Spot {
        float x, y, z, s, turn;
    };
    const Spot spots[] = {{-70, -6, 40, 1.2f, 20},   {85, -9, 95, 1.5f, 140},   {-95, -4, 170, 1.0f, 250},
                          {75, -5, 230, 1.1f, 60},   {-80, -8, 300, 1.6f, 310}, {100, -7, 360, 1.3f, 200},
                          {-65, -5, 430, 0.9f, 100}, {90, -6, 500, 1.2f, 30}};
    const Prefab* island = Resources::Load("Environment/Decoration/island");
    for (const Spot& s : spots) {
        GameObject* go = Instantiate(island, scenery->transform());
        if (!go) return;
        go->transform()->SetPosition({s.x, s.y, s.z});
        go->transform()->SetLocalScale({s.s, s.s, s.s});
        go->transform()->Rotate({0, s.turn, 0});
    }
}

void BuildEffects(Scene& scene) {
    ParticleSystem* wind = EnvironmentTemplates::BuildWind();
    wind->gameObject()->AddComponent<WindScript>()->ps = wind;

    GameManager* spawner = FindInScene<GameManager>(scene);
    auto element = [](const char* name) {
        ParticleSystem* ps = EnvironmentTemplates::BuildElementEffect(name);
        auto* e = ps->gameObject()->AddComponent<EnvParticle>();
        e->ps = ps;
        return e;
    };
    EnvParticle* fire = element("Fire");
    EnvParticle* erde = element("Erde");
    EnvParticle* water = element("Water");
    if (spawner) {
        spawner->fireEffet = fire;
        spawner->erdeEffet = erde;
        spawner->waterEffet = water;
    }
}

void AddWaterCheck(Scene& scene) {
    // The character drowns in water volumes; the check rides on the character itself.
    PlayerScript* player = FindInScene<PlayerScript>(scene);
    if (player && !player->gameObject()->GetComponent<CheckWater>()) player->gameObject()->AddComponent<CheckWater>();
}
}  // namespace

void BuildEnvironmentPart(Scene& scene) {
    BuildClouds();
    BuildIslands();
    BuildEffects(scene);
    AddWaterCheck(scene);
    if (DeveloperOnly::developmentBuild) {
        TuningPanel::Build(scene);
        // The desk tool ("s" saves a numbered PNG, "p" pauses) needs a window to capture; the
        // first copy survives reloads and later ones remove themselves.
        if (Application::platform != RuntimePlatform::Headless)
            GameObject::Create("SA_Screenshots")->AddComponent<SA_Screenshots>();
    }
}

void RegisterEnvironmentTemplates() {
    EnvironmentTemplates::Register();
    EnvironmentKinds::Register();
}
