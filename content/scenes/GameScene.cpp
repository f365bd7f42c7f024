// The game scene, built in one place. Creation order is wake-up order, and nothing wakes while
// the scene is being built, so no single instance (GameManager::scr, PlayerScript::scr...) is
// published yet: a step that needs an object an earlier step made gets it as an argument.
#include "GameScene.h"

#include <string>
#include <vector>

#include "content/environment/EnvironmentLook.h"
#include "content/environment/EnvironmentTemplates.h"
#include "content/environment/TuningPanel.h"
#include "content/gameplay/CameraRig.h"
#include "content/gameplay/EndEnemyLooks.h"
#include "content/gameplay/LevelLibrary.h"
#include "content/shell/CoinScreen.h"
#include "content/shell/FadeCover.h"
#include "content/shell/GameScreen.h"
#include "content/shell/LevelOverlay.h"
#include "content/shell/MenuScreen.h"
#include "content/shell/SettingsScreen.h"
#include "content/track/FinaleSpawnerData.h"
#include "content/track/SprintBar.h"
#include "content/track/TrackLook.h"
#include "content/track/TrackScene.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/environment/CheckWater.h"
#include "game/environment/CloudScript.h"
#include "game/environment/CloudSet.h"
#include "game/environment/EnvCheck.h"
#include "game/environment/EnvParticle.h"
#include "game/environment/SA_Screenshots.h"
#include "game/environment/WindScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerScript.h"
#include "game/gameplay/Settings.h"
#include "game/gameplay/TimeManager.h"
#include "game/shell/CanvasChecker.h"
#include "game/shell/DeveloperOnly.h"
#include "game/shell/GameSceneInit.h"
#include "game/shell/OnClick.h"
#include "game/shell/StaticObjects.h"
#include "game/ui_kit/Resources.h"

using engine::Application;
using engine::Canvas;
using engine::EventSystem;
using engine::GameObject;
using engine::Instantiate;
using engine::Light;
using engine::LightShadows;
using engine::ParticleSystem;
using engine::Prefab;
using engine::Quat;
using engine::Ref;
using engine::Resources;
using engine::RuntimePlatform;
using engine::Scene;

namespace {

// ---- The shell ----------------------------------------------------------------------------

/// The kit's resources (before any themed widget), the event system, the five screens of every
/// publisher variant, the screen sorting and switching, the fade cover, the tap that starts a
/// level and the developer shortcuts.
void BuildShell() {
    ui_kit::Resources::Create();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    std::vector<Ref<Canvas>> screens{LevelOverlay::Build(), CoinScreen::Build(), GameScreen::Build(),
                                     MenuScreen::Build(), SettingsScreen::Build()};
    GameObject::Create("CanvasChecker")->AddComponent<CanvasChecker>()->c = std::move(screens);
    GameObject* flow = GameObject::Create("StaticObjects");
    flow->AddComponent<StaticObjects>();
    flow->AddComponent<GameSceneInit>();

    FadeCover::Build();
    // A tap outside every interface element starts the level.
    GameObject::Create("OnClick")->AddComponent<OnClick>();
    GameObject::Create("DeveloperOnly")->AddComponent<DeveloperOnly>();
}

// ---- The run: level spawner, character, camera, sun ------------------------------------------

/// The level spawner with the run's templates. It comes before the character, whose creation
/// reads it.
GameManager& BuildLevelSpawner() {
    auto* spawner = GameObject::Create("GameManager")->AddComponent<GameManager>();
    spawner->levelCount = LevelLibrary::levelCount > 0 ? LevelLibrary::levelCount : 1;
    spawner->endRoad = Resources::Load("Run/EndRoad");
    // The building materials the zones recolour (content/track).
    spawner->buildingMat = TrackLook::BuildingMaterials();
    for (int i = 1; i <= EndEnemyLooks::kCount; ++i)
        if (const Prefab* enemy = Resources::Load("Run/EndEnemy" + std::to_string(i)))
            spawner->endEnemy.push_back(enemy);
    return *spawner;
}

/// Slow motion, and the input settings - before the character, so the first drag is already
/// measured against the screen.
void BuildRunSettings() {
    GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    GameObject::Create("Settings")->AddComponent<Settings>();
}

/// The character from its template; null (with the template's warning) when none is registered.
PlayerScript* BuildCharacter() {
    GameObject* character = Instantiate(Resources::Load("Run/Character"));
    return character ? character->GetComponent<PlayerScript>() : nullptr;
}

void BuildSun() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quat::Euler(50, -30, 0));
    auto* light = sun->AddComponent<Light>();
    light->type = Light::Type::Directional;
    light->color = {1.0f, 0.96f, 0.9f, 1};
    light->intensity = 1.1f;
    light->shadows = LightShadows::Soft;
    light->shadowStrength = 0.6f;
}

// ---- The finale ----------------------------------------------------------------------------

/// The sprint bar, and what the spawner carries for the finale: the end palette for the
/// platforms, the end road and the end enemies.
void BuildFinale(GameManager& spawner) {
    SprintBar::Build();
    FinaleSpawnerData::Furnish(spawner);
}

// ---- The environment -----------------------------------------------------------------------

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

/// The fever wind, and the element effects the level spawner switches.
void BuildEffects(GameManager& spawner) {
    ParticleSystem* wind = EnvironmentTemplates::BuildWind();
    wind->gameObject()->AddComponent<WindScript>()->ps = wind;

    auto element = [](const char* name) {
        ParticleSystem* ps = EnvironmentTemplates::BuildElementEffect(name);
        auto* e = ps->gameObject()->AddComponent<EnvParticle>();
        e->ps = ps;
        return e;
    };
    spawner.fireEffet = element("Fire");
    spawner.erdeEffet = element("Erde");
    spawner.waterEffet = element("Water");
}

/// The character drowns in water volumes; the check rides on the character itself.
void AddWaterCheck(PlayerScript* player) {
    if (player && !player->gameObject()->GetComponent<CheckWater>()) player->gameObject()->AddComponent<CheckWater>();
}

/// In a development configuration: the tuning panel, and the desk tool ("s" saves a numbered
/// PNG, "p" pauses), which needs a window to capture; the first copy survives reloads and later
/// ones remove themselves.
void BuildDeveloperTools(Scene& scene) {
    if (!DeveloperOnly::developmentBuild) return;
    TuningPanel::Build(scene);
    if (Application::platform != RuntimePlatform::Headless)
        GameObject::Create("SA_Screenshots")->AddComponent<SA_Screenshots>();
}

}  // namespace

void BuildGameScene(Scene& scene) {
    BuildShell();

    // What the track objects talk to: the zones first, as the character's creation may already
    // ask for one.
    TrackScene::BuildZones();
    TrackScene::BuildCanvas();

    GameManager& spawner = BuildLevelSpawner();
    BuildRunSettings();
    PlayerScript* player = BuildCharacter();
    CameraRig::Build();
    BuildSun();

    BuildFinale(spawner);

    BuildClouds();
    BuildIslands();
    BuildEffects(spawner);
    AddWaterCheck(player);
    BuildDeveloperTools(scene);
}
