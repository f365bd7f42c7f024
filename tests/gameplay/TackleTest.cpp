// The sprint: taps build speed between the tuned floor and the cap, the speed drifts back to
// the base run, the bar shows it from green to red, time slows within reach of the end enemy,
// and the hit turns the sprint into the enemy's launch.
#include <cmath>

#include "RunFixture.h"
#include "content/track/SprintBar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/gameplay/FillTackle.h"
#include "game/gameplay/TimeManager.h"
#include "game/track/EndEnemy.h"

using engine::Collider;
using engine::GameObject;
using engine::Image;
using engine::Instantiate;
using engine::Quat;
using engine::Resources;
using engine::Rgba;
using engine::Time;
using engine::Vec3;

class TackleTest : public RunFixture {
protected:
    PlayerScript* p = nullptr;
    TimeManager* tm = nullptr;

    void SetUp() override {
        RunFixture::SetUp();
        tm = Create("TimeManager")->AddComponent<TimeManager>();
        SprintBar::Build();
        p = StartRun(400.0f);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(FillTackle::scr);
    }
    float speed() const { return p->currentTackleSpeed(); }
    Image* fill() { return FillTackle::scr->imgFill.get(); }
    /// An end enemy (the controller only) standing `ahead` units in front of the character.
    EndEnemy* EnemyAhead(float ahead) {
        GameObject* go = Create("Enemy");
        go->transform()->SetPosition(p->tr->position() + Vec3{0, 0, ahead});
        auto* e = go->AddComponent<EndEnemy>();
        Step();  // its Start publishes the transform the reach check reads
        return e;
    }
};

TEST_F(TackleTest, TackleMode_StartsAtFourWithTheBarShownEmptyAndGreen) {
    p->TackleMode();
    EXPECT_TRUE(p->isTackleMode());
    EXPECT_FLOAT_EQ(speed(), 4.0f);
    EXPECT_TRUE(FillTackle::scr->obj->activeSelf());
    Step();
    // (4 - 7) / 17 is below zero: the bar is empty and at its green end.
    EXPECT_FLOAT_EQ(fill()->fillAmount(), 0.0f);
    Rgba green = Rgba::HSVToRGB(1.0f / 3.0f, 0.75f, 1.0f);
    EXPECT_NEAR(fill()->color.r, green.r, 1e-4f);
    EXPECT_NEAR(fill()->color.g, green.g, 1e-4f);
    EXPECT_NEAR(fill()->color.b, green.b, 1e-4f);
}

TEST_F(TackleTest, TapTackle_AddsThreeWithinTheTunedFloorAndTheCap) {
    // Each case starts a sprint afresh at 4.
    struct Case {
        float speedTuning;
        int taps;
        float expected;
    } cases[] = {
        {1, 1, 7},    // the first tap of the sprint: 4 + 3, also the floor
        {1, 7, 24},   // 7 + 18 = 25, held at the cap
        {1, 10, 24},  // further taps leave it there
        {2, 1, 14},   // a doubled base raises the floor a tap lifts to
        {2, 4, 23},   // 14, 17, 20, then 23
    };
    for (const Case& c : cases) {
        DebugScript::speed = c.speedTuning;
        p->TackleMode();
        ASSERT_FLOAT_EQ(speed(), 4.0f);
        for (int i = 0; i < c.taps; ++i) p->TapTackle();
        EXPECT_FLOAT_EQ(speed(), c.expected) << c.taps << " taps, tuning " << c.speedTuning;
    }
}

TEST_F(TackleTest, Taps_ThroughTheScreenLiftFromFourToSevenAndDecayPullsBack) {
    p->TackleMode();
    Tap(360, 300);
    // The tap frame lifts 4 to 7; the decay toward 7 has nothing to take.
    EXPECT_FLOAT_EQ(speed(), 7.0f);
    EXPECT_FLOAT_EQ(p->splineFollower->followSpeed, 7.0f);

    // Quick taps climb to the cap; the bar follows, turning red.
    for (int i = 0; i < 8; ++i) Tap(360, 300);
    EXPECT_GT(speed(), 23.5f);
    EXPECT_LE(speed(), 24.0f);
    EXPECT_GT(fill()->fillAmount(), 0.95f);
    EXPECT_GT(fill()->color.r, 0.95f);
    EXPECT_LT(fill()->color.g, 0.35f);

    // Without taps it drifts back at 3.5 per second.
    float before = speed();
    StepSeconds(1.0);
    EXPECT_NEAR(speed(), before - 3.5f, 0.1f);
    StepSeconds(10.0);
    EXPECT_FLOAT_EQ(speed(), 7.0f);
}

TEST_F(TackleTest, DoubledBase_TapReachesFourteenButDecayAndBarStillMeasureFromSeven) {
    DebugScript::speed = 2.0f;
    p->TackleMode();
    TouchDown(360, 300);
    Step();
    // Lifted to 14, and the same frame's decay already takes its sixtieth of 3.5.
    EXPECT_NEAR(speed(), 14.0f - 3.5f / 60.0f, 1e-4f);
    TouchUp(360, 300);
    StepSeconds(1.0 - 1.0 / 60.0);
    // The decay goes on below 14, toward the plain base speed.
    EXPECT_NEAR(speed(), 14.0f - 3.5f - 3.5f / 60.0f, 0.1f);
    EXPECT_NEAR(fill()->fillAmount(), (speed() + 3.5f / 60.0f - 7.0f) / 17.0f, 0.01f);
    StepSeconds(5.0);
    EXPECT_FLOAT_EQ(speed(), 7.0f);
}

TEST_F(TackleTest, Reach_SlowMotionStartsEarlierTheFasterTheSprint) {
    // Reach is the larger of speed / 3 and 3: 8 units at 24, 3 units at 9 or less. Two frames'
    // decay take 7 / 60 off the tapped speed, well inside the 3 % either side of the reach.
    struct Case {
        int taps;
        float sprint, reach;
    } cases[] = {{7, 24, 8}, {4, 16, 16.0f / 3.0f}, {2, 10, 10.0f / 3.0f}, {1, 7, 3}};
    for (const Case& c : cases) {
        for (float factor : {0.97f, 1.03f}) {
            TearDown();
            SetUp();
            p->TackleMode();
            for (int i = 0; i < c.taps; ++i) p->TapTackle();
            ASSERT_FLOAT_EQ(speed(), c.sprint);
            EnemyAhead(c.reach * factor);
            Step();
            bool inside = factor < 1.0f;
            EXPECT_EQ(tm->targetScale() == 0.25f, inside) << "speed " << c.sprint << " at " << c.reach * factor;
            if (inside) EXPECT_FLOAT_EQ(tm->rate(), 8.0f);
        }
    }
}

TEST_F(TackleTest, Reach_TapsAfterItChangeNothingAndTheSpeedHolds) {
    p->TackleMode();
    for (int i = 0; i < 4; ++i) p->TapTackle();
    ASSERT_FLOAT_EQ(speed(), 16.0f);
    EnemyAhead(1.0f);
    ASSERT_EQ(tm->targetScale(), 0.25f);
    float held = speed();
    EXPECT_FLOAT_EQ(p->splineFollower->followSpeed, held);
    for (int i = 0; i < 5; ++i) Tap(360, 300);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(speed(), held);
    EXPECT_FLOAT_EQ(p->splineFollower->followSpeed, held);
}

TEST_F(TackleTest, SprintStep_PullsTheCharacterToTheMiddleAtTwoUnitsPerSecond) {
    p->tr->SetPosition({3.0f, 0.0f, p->tr->position().z});
    p->TackleMode();
    StepSeconds(0.5);
    EXPECT_NEAR(p->tr->position().x, 2.0f, 0.05f);
    StepSeconds(2.0);
    EXPECT_NEAR(p->tr->position().x, 0.0f, 0.01f);
    // And the model turns to face the track's end, straight down +z here.
    EXPECT_GT(Vec3::Dot(p->trRotate->forward(), Vec3::forward()), 0.99f);
}

TEST_F(TackleTest, Hit_LaunchForceFromSprintSpeedAndStageThenCoastToRest) {
    GameObject* enemyObject = Instantiate(Resources::Load("Run/EndEnemy1"));
    ASSERT_NE(enemyObject, nullptr);
    // Within reach of a flat-out sprint (8 units) but not yet touching.
    enemyObject->transform()->SetPositionAndRotation(p->tr->position() + Vec3{0, 0, 6},
                                                     Quat::AngleAxis(180.0f, Vec3::up()));
    auto* enemy = enemyObject->GetComponent<EndEnemy>();
    ASSERT_NE(enemy, nullptr);
    Step();
    Collider* part = enemy->hip->gameObject()->GetComponent<Collider>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->gameObject()->tag, "EnemyEnd");

    // Health past the final threshold: monster stage 2.
    p->SetHealth(80);
    ASSERT_EQ(p->currentMonsterStage(), 2);
    p->TackleMode();
    for (int i = 0; i < 7; ++i) p->TapTackle();
    Step();
    ASSERT_EQ(tm->targetScale(), 0.25f);
    p->TapTackle();  // back to the cap the frame's decay took a little from
    ASSERT_FLOAT_EQ(speed(), 24.0f);
    p->OnTriggerEnter(*part);
    // 24 x 0.5 + (2 + 1) x 6 = 30, leaving at 45 degrees up along the run.
    Vec3 v = enemy->hip->velocity();
    EXPECT_NEAR(v.y, 30.0f, 1e-3f);
    EXPECT_NEAR(v.z, 30.0f, 1e-3f);
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_TRUE(p->isSlowingToEnd());
    EXPECT_FALSE(FillTackle::scr->obj->activeSelf());

    // The sprint's speed now decays to rest.
    StepSeconds(3.0);
    EXPECT_LT(p->splineFollower->followSpeed, 1.0f);
}

TEST_F(TackleTest, TrackEnd_BeginsTheSprintNoTriggerBeganAndItRunsIntoTheEnemy) {
    // A level without a sprint trigger, and a finger holding the character at the road's edge,
    // where it would pass beside the end enemy and stand at the track's end for good.
    GameObject* enemyObject = Instantiate(Resources::Load("Run/EndEnemy1"));
    ASSERT_NE(enemyObject, nullptr);
    enemyObject->transform()->SetPositionAndRotation({0, 0, 400}, Quat::AngleAxis(180.0f, Vec3::up()));
    Step();
    ASSERT_TRUE(EndEnemy::scr);
    SA::StartGame();
    p->splineFollower->SetDistance(370.0f);
    TouchDown(360, 600);
    Step();
    TouchMove(400, 600);
    StepSeconds(1.0);
    ASSERT_NEAR(p->RoadOffset(), p->RoadLimit(), 1e-3f);
    ASSERT_FALSE(p->isTackleMode());
    double limit = Time::unscaledTimeAsDouble + 20.0;
    while (!p->isTackleMode() && Time::unscaledTimeAsDouble < limit) Step();
    ASSERT_TRUE(p->isTackleMode()) << "the track's end did not begin the sprint";
    EXPECT_NEAR(p->splineFollower->distance(), 400.0f, 0.5f);
    while (!EndEnemy::scr->isFlying() && Time::unscaledTimeAsDouble < limit) Step();
    EXPECT_TRUE(EndEnemy::scr->isFlying()) << "the sprint never reached the end enemy";
}
