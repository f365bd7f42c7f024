#include "GameManager.h"

#include <algorithm>
#include <string>

#include "LevelController.h"
#include "LevelNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/spline/SplineCurve.h"
#include "game/shell/Values.h"

using engine::GameObject;
using engine::Instantiate;
using engine::Log;
using engine::Prefab;
using engine::Quat;
using engine::Random;
using engine::Resources;
using engine::SplineCurve;
using engine::Time;
using engine::Vec3;

void GameManager::Awake() {
    scr = this;
    // Every level starts at normal speed, whatever the last one's finale left behind.
    Time::timeScale = 1.0f;
    Time::fixedDeltaTime = 1.0f / 60.0f;
}

void GameManager::OnDestroy() {
    if (scr == this) scr = nullptr;
}

void GameManager::Start() {
    SpawnLevel();
    SpawnEnd();
}

void GameManager::SpawnLevel() {
    const Prefab* level = nullptr;
    // A negative level number (a hand-edited save, kept as stored) plays the first level, as
    // its caption says.
    auto wrap = [](int32_t n, int32_t count) { return std::max<int32_t>(0, n) % count; };
    if (!lvls.empty()) {
        level = lvls[static_cast<size_t>(wrap(Values::currentLevel, static_cast<int32_t>(lvls.size())))];
    } else if (levelCount >= 1) {
        int32_t n = wrap(Values::currentLevel, levelCount) + 1;
        level = Resources::Load(LevelNames::Resource(n));
    } else {
        Log::Error("GameManager: levelCount is " + std::to_string(levelCount) + " and no level list is set; no level");
    }
    if (!level) return;
    GameObject* root = Instantiate(level);
    lvl = root ? root->GetComponent<LevelController>() : nullptr;
    if (root && !lvl) Log::Error("GameManager: the level template " + level->name + " has no LevelController");
}

void GameManager::SpawnEnd() {
    LevelController* level = lvl.get();
    SplineCurve* track = level ? level->spline.get() : nullptr;
    if (!track || track->pointCount() == 0) {
        Log::Warning("GameManager: no level track, so no end road and no end enemy");
        return;
    }
    const auto& samples = track->samples();
    Vec3 forward = samples.empty() ? Vec3::forward() : samples.back().forward;
    Quat look = Quat::LookRotation(forward, Vec3::up());
    Vec3 p = track->GetPoint(track->pointCount() - 1);

    if (GameObject* road = Instantiate(endRoad)) {
        // The road always starts 15 units along world z from the last point: the end pieces
        // are laid out along +z, and the track's last stretch is expected to run that way.
        road->transform()->SetPositionAndRotation(p + Vec3{0, 0, 15}, look);
        endRoadObject_ = road;
    }
    if (endEnemy.empty()) {
        Log::Error("GameManager: endEnemy holds no template; the level has no end enemy");
        return;
    }
    const Prefab* enemyTemplate = endEnemy[static_cast<size_t>(Random::Range(0, static_cast<int>(endEnemy.size())))];
    if (GameObject* enemy = Instantiate(enemyTemplate)) {
        // Facing back along the track, toward the arriving character.
        enemy->transform()->SetPositionAndRotation(p, look * Quat::AngleAxis(180.0f, Vec3::up()));
        endEnemyObject_ = enemy;
    }
}
