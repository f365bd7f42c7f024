// Level assembly: which template the spawner picks, and where the end of the level goes.
#include <cmath>

#include "RunFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/spline/SplineCurve.h"

using engine::Log;
using engine::Prefab;
using engine::Resources;
using engine::SplineCurve;
using engine::Time;
using engine::Transform;
using engine::Vec3;

namespace {
// Sets up level templates and a spawner, lets a frame run and reads back from the GameManager
// which level was made and where its end pieces stand. The level tests fix Values::currentLevel
// and the templates before the Step, because the choice is made during it. The name comes through
// the static GameManager::scr, and "(none)" stands for a missing manager as well as a missing
// level.
std::string SpawnedName() {
    GameManager* gm = GameManager::scr.get();
    return gm && gm->lvl ? gm->lvl->gameObject()->name : "(none)";
}
}  // namespace

TEST_F(RunFixture, LevelSelection_NumberedLevelsRepeatInACycle) {
    for (int n = 1; n <= 12; ++n) MakeLevel(StraightLevel(), n);
    struct Case {
        int currentLevel;
        const char* expected;
    };
    // The level number counts from zero while the template names count from one, so the name is
    // currentLevel % 12 + 1: 11 gives Level12, 12 wraps to Level1, and 25 leaves 1, which gives
    // Level2.
    const Case cases[] = {{0, "Level1"},  {1, "Level2"},  {11, "Level12"},
                          {12, "Level1"}, {13, "Level2"}, {25, "Level2"}};
    for (const Case& c : cases) {
        scene().DestroyAll();
        Values::currentLevel = c.currentLevel;
        AddSpawner(12);
        Step();
        EXPECT_EQ(SpawnedName(), c.expected) << "currentLevel " << c.currentLevel;
    }
}

TEST_F(RunFixture, LevelSelection_ExplicitListCyclesInOrderWithoutResources) {
    const Prefab* a = MakeLevel(StraightLevel(), 0, "Alpha");
    const Prefab* b = MakeLevel(StraightLevel(), 0, "Beta");
    const Prefab* c = MakeLevel(StraightLevel(), 0, "Gamma");
    const char* expected[] = {"Alpha", "Beta", "Gamma", "Alpha", "Beta"};
    for (int level = 0; level < 5; ++level) {
        scene().DestroyAll();
        Values::currentLevel = level;
        GameManager* gm = AddSpawner(12);
        // The list is filled after the spawner is created and before the frame, and it wins over
        // the count of 12: level 3 gives 3 % 3 = 0, Alpha again.
        gm->lvls = {a, b, c};
        Step();
        EXPECT_EQ(SpawnedName(), expected[level]) << "currentLevel " << level;
    }
    // No numbered resource was asked for (there are none, and a lookup would have warned).
    EXPECT_FALSE(Log::Contains("Resources.Load"));
}

TEST_F(RunFixture, LevelSelection_MissingResourceLeavesNoLevelAndNoCrash) {
    // With a count of 100, level 98 asks for Level99, which was never made. The character then
    // runs three frames without a track, its follower's spline still null.
    Values::currentLevel = 98;
    AddSpawner(100);
    AddSettings();
    PlayerScript* p = AddCharacter();
    Step(3);
    EXPECT_EQ(SpawnedName(), "(none)");
    EXPECT_TRUE(Log::Contains("Levels/Level99"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->splineFollower->spline(), nullptr);
}

TEST_F(RunFixture, SpawnEnd_RoadFifteenAlongWorldZAndEnemyFacingBack) {
    // The last stretch runs along world +x: the road still goes 15 along world z.
    MakeLevel(R"({"points": [[0,0,0],[0,0,20],[10,0,30],[30,0,30],[50,0,30]], "objects": []})", 1);
    GameManager* gm = AddSpawner(1);
    Step();
    ASSERT_NE(gm->spawnedEndRoad(), nullptr);
    ASSERT_NE(gm->spawnedEndEnemy(), nullptr);
    SplineCurve* track = gm->lvl->spline.get();
    Vec3 last = track->GetPoint(track->pointCount() - 1);
    Vec3 lastForward = track->samples().back().forward;

    Transform* road = gm->spawnedEndRoad()->transform();
    // With the last point at [50,0,30] the road stands at [50,0,45]; an offset along the track's
    // own heading would have put it at [65,0,30]. Only its rotation follows the track.
    EXPECT_EQ(road->position(), last + Vec3(0, 0, 15));
    EXPECT_GT(Vec3::Dot(road->forward(), lastForward), 0.9999f);
    EXPECT_GT(Vec3::Dot(road->forward(), Vec3::right()), 0.999f);

    Transform* enemy = gm->spawnedEndEnemy()->transform();
    EXPECT_EQ(enemy->position(), last);
    EXPECT_GT(Vec3::Dot(enemy->forward(), -lastForward), 0.9999f);
    // Facing back could also be reached by pitching over, which would leave the enemy upside down,
    // so its up vector is checked too.
    EXPECT_GT(Vec3::Dot(enemy->up(), Vec3::up()), 0.9999f);
}

TEST_F(RunFixture, SpawnEnd_PicksEveryEnemyTemplateOverManyLevels) {
    MakeLevel(StraightLevel(), 1);
    bool seen[3] = {false, false, false};
    // If the pick is random and even, one given template is missed in all 40 rounds with a chance
    // of (2/3)^40, about one in ten million.
    for (int i = 0; i < 40; ++i) {
        scene().DestroyAll();
        GameManager* gm = AddSpawner(1);
        gm->endEnemy = {Resources::Load("Run/EndEnemy1"), Resources::Load("Run/EndEnemy2"),
                        Resources::Load("Run/EndEnemy3")};
        Step();
        ASSERT_NE(gm->spawnedEndEnemy(), nullptr);
        const std::string& name = gm->spawnedEndEnemy()->name;
        for (int k = 0; k < 3; ++k)
            if (name == gm->endEnemy[static_cast<size_t>(k)]->name) seen[k] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(RunFixture, GameManagerCreation_ResetsGameSpeed) {
    // Both values are static and outlive a scene, so a slowed game is set up first; no Step
    // follows AddSpawner, so creation alone must restore them.
    Time::timeScale = 0.05f;
    Time::fixedDeltaTime = 0.05f / 60.0f;
    AddSpawner(1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime, 1.0f / 60.0f);
}
