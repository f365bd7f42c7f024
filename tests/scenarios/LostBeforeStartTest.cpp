// Before its start tap nothing hurts the character: a blow then changes nothing. A level that
// still ends as lost while the start screen is up (the developer key H, or anything else that
// ends it) ends like any lost level: the game screen opens with its lose panel, and the panel's
// button plays the level again. Through the real scenes and the shipped level 1.
#include "app/Autopilot.h"
#include "content/GameContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Vec2.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/CanvasChecker.h"
#include "game/shell/GameScript.h"
#include "game/shell/SA.h"
#include "services/RunRecord.h"
#include "tests/shell/FlowFixture.h"

using engine::GameObject;
using engine::Log;
using engine::RectTransform;
using engine::Ref;
using engine::SceneManager;
using engine::Vec2;

class LostBeforeStart : public FlowFixture {};

TEST_F(LostBeforeStart, ShowsTheLosePanelAndPlaysTheLevelAgain) {
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(0);
    Autopilot pilot(1);
    // The privacy question answered, then hands off: the start screen waits for its tap.
    ASSERT_TRUE(StepUntil([] { return ActiveIndex() == 1 && PlayerScript::scr; }, 5.0, &pilot));
    StepSeconds(1.0);
    ASSERT_FALSE(SA::Hide::isGame);
    ASSERT_TRUE(CanvasChecker::scr->menu()->activeSelf());
    ASSERT_FALSE(CanvasChecker::scr->game()->activeSelf());

    const int health = PlayerScript::scr->health;
    PlayerScript::scr->SetHealth(-1000);
    PlayerScript::scr->Die();
    Step();
    EXPECT_EQ(PlayerScript::scr->health, health);
    EXPECT_TRUE(PlayerScript::scr->isAlive());
    EXPECT_TRUE(RunRecord::levels.empty());

    SA::End(false, 0.0f);
    ASSERT_TRUE(StepUntil([] { return GameScript::ShownPanelButton() != nullptr; }, 5.0));
    EXPECT_FALSE(Log::Contains("Coroutine couldn't be started"));
    ASSERT_EQ(RunRecord::levels.size(), 1u);
    EXPECT_EQ(RunRecord::levels[0].outcome, "lose");
    EXPECT_EQ(RunRecord::levels[0].finalHealth, health);

    GameObject* button = GameScript::ShownPanelButton();
    Ref<GameScript> before = GameScript::scr;
    StepSeconds(1.0);
    Vec2 at = RectTransform::Find(button)->screenRect().center();
    Tap(at.x, at.y);
    ASSERT_TRUE(StepUntil([&] { return !before && GameScript::scr && PlayerScript::scr; }, 5.0));
    EXPECT_TRUE(PlayerScript::scr->isAlive());
    EXPECT_TRUE(CanvasChecker::scr->menu()->activeSelf()) << "the level waits for its start tap again";
}
