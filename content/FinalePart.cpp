#include <string>

#include "SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "finale/EndEnemyRagdoll.h"
#include "finale/EndPlatformTemplate.h"
#include "finale/EndWallTemplate.h"
#include "finale/FinaleLook.h"
#include "finale/FinaleRoad.h"
#include "finale/SprintBar.h"
#include "finale/TackleStartKind.h"
#include "game/gameplay/GameManager.h"

void BuildFinalePart(Scene&) {
    SprintBar::Build();
    // The end palette is the finale's; the level spawner only carries it for the platforms.
    if (GameManager* gm = GameManager::scr.get()) {
        if (gm->endMats.empty()) gm->endMats = FinaleLook::EndPalette();
        if (!gm->endRoad) gm->endRoad = Resources::Load("Run/EndRoad");
        if (gm->endEnemy.empty())
            for (int i = 1; i <= EndEnemyLooks::kCount; ++i)
                gm->endEnemy.push_back(Resources::Load("Run/EndEnemy" + std::to_string(i)));
    }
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
