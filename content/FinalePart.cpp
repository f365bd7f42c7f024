#include <string>

#include "SceneParts.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "finale/EndEnemyRagdoll.h"
#include "finale/EndPlatformTemplate.h"
#include "finale/EndWallTemplate.h"
#include "finale/FinaleLook.h"
#include "finale/FinaleRoad.h"
#include "finale/FinaleSpawnerData.h"
#include "finale/SprintBar.h"
#include "finale/TackleStartKind.h"
#include "game/gameplay/GameManager.h"

void BuildFinalePart(Scene&) {
    SprintBar::Build();
    // The spawner made by the run's part has not woken yet, so GameManager::scr is still empty.
    if (GameManager* spawner = FindObjectOfType<GameManager>(true)) FinaleSpawnerData::Furnish(*spawner);
}

void RegisterFinaleTemplates() {
    Resources::Register("Finale/EndPlatte", EndPlatformTemplate::Make());
    Resources::Register("Finale/EndWall", EndWallTemplate::Make());
    // The same paths the run registers with plain figures: from here on they are ragdolls.
    for (int i = 0; i < EndEnemyLooks::kCount; ++i)
        Resources::Register("Run/EndEnemy" + std::to_string(i + 1), EndEnemyRagdoll::Make(i));
    Resources::Register("Run/EndRoad", FinaleRoad::Make());
    TackleStartKind::Register();
}
