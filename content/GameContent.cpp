#include "GameContent.h"

#include <string>

#include "content/environment/EnvironmentKinds.h"
#include "content/environment/EnvironmentTemplates.h"
#include "content/gameplay/CharacterTemplate.h"
#include "content/gameplay/EndEnemyLooks.h"
#include "content/gameplay/LevelLibrary.h"
#include "content/scenes/GameScene.h"
#include "content/scenes/LoadingScene.h"
#include "content/track/EndEnemyRagdoll.h"
#include "content/track/EndPlatformTemplate.h"
#include "content/track/EndWallTemplate.h"
#include "content/track/FinaleRoad.h"
#include "content/track/TackleStartKind.h"
#include "content/track/TrackKinds.h"
#include "content/track/TrackTemplates.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/shell/DeveloperOnly.h"

using engine::Resources;
using engine::Scene;
using engine::SceneManager;

void RegisterRunTemplates() {
    // The end road and the end enemies the run spawns are the finale's (RegisterFinaleTemplates).
    Resources::Register("Run/Character", CharacterTemplate::Make());
}

void RegisterTrackTemplates() {
    TrackTemplates::Register();
    TrackKinds::Register();
}

void RegisterFinaleTemplates() {
    Resources::Register("Finale/EndPlatte", EndPlatformTemplate::Make());
    Resources::Register("Finale/EndWall", EndWallTemplate::Make());
    // The run spawns these at a level's end: the road into the finale and ragdoll enemies.
    for (int i = 0; i < EndEnemyLooks::kCount; ++i)
        Resources::Register("Run/EndEnemy" + std::to_string(i + 1), EndEnemyRagdoll::Make(i));
    // Takes over the path that RegisterRunTemplates filled with the plain end road, so it must run
    // after that call or the plain one wins.
    Resources::Register("Run/EndRoad", FinaleRoad::Make());
    TackleStartKind::Register();
}

void RegisterEnvironmentTemplates() {
    EnvironmentTemplates::Register();
    EnvironmentKinds::Register();
}

void RegisterContent(const ContentOptions& options) {
    // The developer shortcuts act only in a development run.
    DeveloperOnly::developmentBuild = options.dev;
    RegisterRunTemplates();
    RegisterTrackTemplates();
    RegisterFinaleTemplates();
    RegisterEnvironmentTemplates();
    // Last: the level validator needs every object kind registered.
    LevelLibrary::RegisterFolder(options.levelsFolder.empty() ? LevelLibrary::DefaultFolder() : options.levelsFolder);
    // The lambdas only wrap the builders, so registering a scene here does not build it.
    SceneManager::RegisterScene(0, "Loading", [](Scene& s) { BuildLoadingScene(s); });
    SceneManager::RegisterScene(1, "Game", [](Scene& s) { BuildGameScene(s); });
}
