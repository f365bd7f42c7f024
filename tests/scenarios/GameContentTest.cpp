/*
 * Registers the game's content, then instantiates the end road and the numbered end enemies by
 * path and checks that each carries its script component.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/GameContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "game/track/EndEnemy.h"
#include "game/track/EndScript.h"
#include "tests/support/SceneFixture.h"

using engine::GameObject;
using engine::Instantiate;
using engine::Resources;

namespace {
class GameContentTest : public SceneFixture {};
}  // namespace

// A path registered twice would stop the process inside RegisterContent.
TEST_F(GameContentTest, TheGameRegistersEachPathOnceAndTheRunEndsOnTheFinalesRoadAndEnemies) {
    // Has to come first: the loads below ask for paths registered here.
    RegisterContent(ContentOptions{});
    GameObject* road = Instantiate(Resources::Load("Run/EndRoad"));
    ASSERT_NE(road, nullptr);
    EXPECT_NE(road->GetComponent<EndScript>(), nullptr);
    // Numbering starts at 1, giving "Run/EndEnemy1" to "Run/EndEnemy3".
    for (int i = 1; i <= 3; ++i) {
        GameObject* enemy = Instantiate(Resources::Load("Run/EndEnemy" + std::to_string(i)));
        // Fatal, because the next line calls through the pointer.
        ASSERT_NE(enemy, nullptr) << i;
        EXPECT_NE(enemy->GetComponent<EndEnemy>(), nullptr) << i;
    }
}
