/*
 * Fills the spawner's palette, end road and enemy list, each only while it is empty, so a second
 * call leaves filled fields alone.
 */
#include "FinaleSpawnerData.h"

#include <string>

#include "FinaleLook.h"
#include "content/gameplay/EndEnemyLooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "game/gameplay/GameManager.h"

using engine::Prefab;
using engine::Resources;

void FinaleSpawnerData::Furnish(GameManager& spawner) {
    if (spawner.endMats.empty()) spawner.endMats = FinaleLook::EndPalette();
    if (!spawner.endRoad) spawner.endRoad = Resources::Load("Run/EndRoad");
    // Templates are numbered from 1; an unregistered one is skipped, so the list can be shorter
    // than kCount.
    if (spawner.endEnemy.empty())
        for (int i = 1; i <= EndEnemyLooks::kCount; ++i)
            if (const Prefab* enemy = Resources::Load("Run/EndEnemy" + std::to_string(i)))
                spawner.endEnemy.push_back(enemy);
}
