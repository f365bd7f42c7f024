// The character's run controller: speed from health, steering by drag, the starting form,
// size, and death.
#include <algorithm>
#include <cmath>

#include "RunFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/TextMesh.h"

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::Log;
using engine::Vec3;
namespace Mathf = engine::Mathf;

namespace {
// Lean of the model about the up axis, in degrees (signed).
float LeanDegrees(const PlayerScript& p) {
    Vec3 f = p.trRotate->localRotation() * Vec3::forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}
float Sideways(const PlayerScript& p) { return Vec3::Dot(p.rb->velocity(), p.tr->right()); }
}  // namespace

TEST_F(RunFixture, Speed_FromHealthPlusTunedBase) {
    struct Case {
        const char* what;
        int health;
        bool inSpike;
        float speed;
        float expected;
    };
    const Case cases[] = {
        {"health 36", 36, false, 1.0f, 9.0f},
        {"health 36 in spikes", 36, true, 1.0f, 2.0f + 7.0f / 1.5f},
        {"speed 0 leaves the health term", 36, false, 0.0f, 2.0f},
        {"speed 2 doubles only the base", 36, false, 2.0f, 16.0f},
        {"health 0", 0, false, 1.0f, 7.0f},
    };
    PlayerScript* p = StartRun();
    ASSERT_NE(p, nullptr);
    // A spike field the character enters and leaves, as its contacts report it; far off, so
    // the physics reports nothing of its own.
    GameObject* spikes = Create("Spikes");
    spikes->tag = "Spikes";
    spikes->transform()->SetPosition({0, 0, -500});
    Collider* field = spikes->AddComponent<BoxCollider>();
    for (const Case& c : cases) {
        if (c.inSpike)
            p->OnTriggerEnter(*field);
        else
            p->OnTriggerExit(*field);
        ASSERT_EQ(p->isInSpike(), c.inSpike) << c.what;
        p->health = c.health;
        DebugScript::speed = c.speed;
        Step();
        EXPECT_NEAR(p->splineFollower->followSpeed, c.expected, 1e-4f) << c.what;
    }
}

TEST_F(RunFixture, Speed_ReachesTheFollowerBeforeTheStart) {
    // Created with the base speed, then each frame from health; not following until the tap.
    PlayerScript* p = StartRun();
    EXPECT_NEAR(p->splineFollower->followSpeed, 10.0f / 18.0f + 7.0f, 1e-4f);
    EXPECT_FALSE(p->splineFollower->follow);
    Vec3 before = p->tr->position();
    Step(30);
    EXPECT_EQ(p->tr->position(), before);
}

TEST_F(RunFixture, Steering_DragOnWideScreenGivesDistXAndFullLean) {
    SetScreen(1440, 2560);
    Step();  // the frame publishes the screen before the settings measure it
    PlayerScript* p = StartRun();
    EXPECT_FLOAT_EQ(Settings::mul, 0.5f);
    EXPECT_FLOAT_EQ(Settings::sens, 0.75f);
    SA::StartGame();

    TouchDown(700, 600);
    Step();
    EXPECT_EQ(p->steering(), 0.0f);  // a finger that just went down does not steer
    TouchMove(740, 600);
    Step();
    EXPECT_FLOAT_EQ(p->steering(), 15.0f);

    // Held still: the value stays and the character keeps sliding right at the full speed...
    StepSeconds(0.15);
    EXPECT_FLOAT_EQ(p->steering(), 15.0f);
    EXPECT_NEAR(Sideways(*p), 15.0f, 0.05f);
    // ...until the road's edge holds it (half of 8 less its own 0.6), still leaning on the clamp.
    StepSeconds(0.85);
    EXPECT_FLOAT_EQ(p->steering(), 15.0f);
    EXPECT_NEAR(LeanDegrees(*p), 40.0f, 0.5f);
    EXPECT_NEAR(Sideways(*p), 0.0f, 1e-4f);
    EXPECT_NEAR(p->RoadLimit(), 3.4f, 1e-4f);
    EXPECT_NEAR(p->RoadOffset(), 3.4f, 1e-3f);

    // Lifting: the frame of the lift keeps the value, the next frame clears it.
    TouchUp(740, 600);
    Step();
    EXPECT_FLOAT_EQ(p->steering(), 15.0f);
    Step();
    EXPECT_EQ(p->steering(), 0.0f);
    StepSeconds(1.0);
    EXPECT_NEAR(Sideways(*p), 0.0f, 0.05f);
    EXPECT_NEAR(LeanDegrees(*p), 0.0f, 0.5f);
}

TEST_F(RunFixture, Steering_ASecondFingerTakesOverWhenTheFirstLifts) {
    // 720 wide: mul 1, so distX = px x 0.75. The first finger steers right, a second rests far
    // to the left; the first lifts. The second steers from then on, from rest, by its own
    // movement only: no slide carried over from the first, no jump by the fingers' distance.
    PlayerScript* p = StartRun(200.0f, 40.0f);
    SA::StartGame();
    TouchDown(300, 600, 0);
    Step();
    TouchDown(100, 900, 1);
    TouchMove(320, 600, 0);
    Step();
    ASSERT_FLOAT_EQ(p->steering(), 15.0f);
    TouchMove(150, 900, 1);  // the second finger does not steer while the first is down
    Step();
    EXPECT_FLOAT_EQ(p->steering(), 15.0f);
    TouchUp(320, 600, 0);
    Step();  // the frame of the lift keeps the value, as with one finger
    EXPECT_FLOAT_EQ(p->steering(), 15.0f);
    Step();
    EXPECT_EQ(p->steering(), 0.0f);
    StepSeconds(0.5);
    EXPECT_NEAR(Sideways(*p), 0.0f, 0.05f);
    TouchMove(130, 900, 1);  // 20 px left
    Step();
    EXPECT_FLOAT_EQ(p->steering(), -15.0f);
    StepSeconds(1.0);
    EXPECT_NEAR(Sideways(*p), -15.0f, 0.05f);
    TouchUp(130, 900, 1);
    Step(2);
    EXPECT_EQ(p->steering(), 0.0f);
}

TEST_F(RunFixture, Steering_StoppedHalvesTheSlideButNotTheLean) {
    PlayerScript* p = StartRun(200.0f, 40.0f);  // 720 wide: mul 1; a road wide enough to slide on
    SA::StartGame();
    p->Move(false);  // as at a building
    TouchDown(300, 600);
    Step();
    TouchMove(280, 600);  // 20 px left: distX = -15
    Step();
    ASSERT_FLOAT_EQ(p->steering(), -15.0f);
    StepSeconds(1.0);
    EXPECT_NEAR(Sideways(*p), -7.5f, 0.05f);
    EXPECT_NEAR(LeanDegrees(*p), -40.0f, 0.5f);

    p->Move(true);
    StepSeconds(0.5);
    EXPECT_NEAR(Sideways(*p), -15.0f, 0.05f);
}

TEST_F(RunFixture, RoadBound_AHeldFingerMeetsTheEdgeOnBendsAndLeavesItAtOnce) {
    struct Case {
        const char* what;
        float roadWidth;
        float dragPx;  // one frame's movement on a 720-wide screen: distX = px x 0.75
    };
    const Case cases[] = {
        {"default road, right", 8.0f, 20.0f},
        {"default road, left", 8.0f, -20.0f},
        {"narrow road, a hard drag", 3.0f, 60.0f},
        {"the narrowest road a file may give", 2.0f, -20.0f},
    };
    // Bends both ways, so the centre line's right vector turns under the character.
    const std::string bends =
        R"({"points": [[0,0,0],[0,0,30],[15,0,60],[0,0,90],[-10,0,120],[-10,0,300]], "roadWidth": )";
    for (const Case& c : cases) {
        scene().DestroyAll();
        MakeLevel(bends + std::to_string(c.roadWidth) + R"(, "objects": []})", 1);
        AddSpawner(1);
        AddSettings();
        PlayerScript* p = AddCharacter();
        Step();
        SA::StartGame();
        float limit = std::max(0.0f, c.roadWidth * 0.5f - 0.6f);
        EXPECT_NEAR(p->RoadLimit(), limit, 1e-4f) << c.what;

        TouchDown(360, 600);
        Step();
        TouchMove(360 + c.dragPx, 600);
        Step();
        float worst = 0.0f;
        for (int i = 0; i < 6 * 60; ++i) {  // 6 s held still: across both bends
            Step();
            worst = std::max(worst, std::fabs(p->RoadOffset()));
        }
        float side = c.dragPx > 0 ? 1.0f : -1.0f;
        EXPECT_LE(worst, limit + 1e-3f) << c.what;
        EXPECT_NEAR(p->RoadOffset(), side * limit, 1e-3f) << c.what;
        EXPECT_NE(p->steering(), 0.0f) << c.what << ": the held finger keeps its steering";
        EXPECT_GT(p->splineFollower->distance(), 40.0f) << c.what << ": the run goes on along the edge";

        // Steering back leaves the edge at once: nothing of the push into it was kept.
        TouchMove(360, 600);
        Step(3);
        if (limit > 0.5f) EXPECT_LT(side * p->RoadOffset(), limit - 0.2f) << c.what;
        TouchUp(360, 600);
        Step(2);
    }
}

TEST_F(RunFixture, RoadBound_HoldsInTheSprintToo) {
    PlayerScript* p = StartRun(300.0f);
    SA::StartGame();
    StepSeconds(0.5);
    p->TackleMode();
    ASSERT_TRUE(p->isTackleMode());
    // Whatever shoves the character sideways in the sprint meets the edge; the sprint's own
    // pull then brings it back toward the middle.
    for (int i = 0; i < 60; ++i) {
        p->rb->SetVelocity(p->tr->right() * 30.0f);
        Step();
        ASSERT_LE(std::fabs(p->RoadOffset()), p->RoadLimit() + 1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(p->RoadOffset(), p->RoadLimit(), 0.05f);
    // Something that moves the character itself past the edge is put back on the next step.
    p->tr->SetPosition(p->tr->position() + p->tr->right() * 5.0f);
    Step();
    EXPECT_LE(p->RoadOffset(), p->RoadLimit() + 1e-3f);
    StepSeconds(1.0);
    EXPECT_LT(p->RoadOffset(), p->RoadLimit() - 1.5f);
}

TEST_F(RunFixture, Steering_NothingBeforeTheStartOrWithoutSettings) {
    PlayerScript* p = StartRun();
    TouchDown(300, 600);
    Step();
    TouchMove(360, 600);
    Step();
    StepSeconds(0.5);
    // The input is read, but the running flag is off: no slide, no lean.
    EXPECT_NE(p->steering(), 0.0f);
    EXPECT_NEAR(Sideways(*p), 0.0f, 1e-4f);
    EXPECT_NEAR(LeanDegrees(*p), 0.0f, 1e-3f);

    // A scene without the settings component leaves mul at 0: drags do not steer.
    TouchUp(360, 600);
    Step(2);
    Settings::ResetDefaults();
    SA::StartGame();
    TouchDown(300, 600);
    Step();
    TouchMove(360, 600);
    Step();
    EXPECT_EQ(p->steering(), 0.0f);
}

TEST_F(RunFixture, Move_StartsAndStopsTheFollowerAndTheRunAnimation) {
    PlayerScript* p = StartRun();
    ASSERT_TRUE(p->anim);
    SA::StartGame();  // through the shell's link
    EXPECT_TRUE(p->splineFollower->follow);
    EXPECT_EQ(p->anim->GetFloat("run"), 1.0f);
    StepSeconds(1.0);
    EXPECT_NEAR(p->splineFollower->distance(), 10.0f / 18.0f + 7.0f, 0.3f);
    p->Move(false);
    EXPECT_FALSE(p->splineFollower->follow);
    EXPECT_EQ(p->anim->GetFloat("run"), 0.0f);
}

TEST_F(RunFixture, Creation_StartingFormAndHealth) {
    struct Case {
        const char* what;
        int start, mid, startMonster;
        const char* form;
        int health;
    };
    const Case cases[] = {
        {"defaults: human form, reset to 5 plus 5", 5, 25, 0, "Human+Human", 10},
        {"start >= mid never starts human", 30, 25, 0, "Human+Water", 30},
        {"start below mid keeps the chosen form", 5, 25, 1, "Human+Fire", 5},
        {"start >= mid keeps a chosen monster", 40, 25, 3, "Human+Thunder", 40},
    };
    for (const Case& c : cases) {
        scene().DestroyAll();
        DebugScript::start = c.start;
        DebugScript::mid = c.mid;
        DebugScript::startMonster = c.startMonster;
        PlayerScript* p = AddCharacter();
        ASSERT_TRUE(p->currentFus) << c.what;
        EXPECT_EQ(p->currentFus->name, c.form) << c.what;
        EXPECT_EQ(p->health, c.health) << c.what;
        EXPECT_EQ(p->txtHealth->text, std::to_string(c.health)) << c.what;
        EXPECT_TRUE(p->isAlive()) << c.what;
        EXPECT_EQ(p->fusionsCollected(), 1) << c.what;
        EXPECT_EQ(p->myFusions[0], PortalFusion::Human) << c.what;
    }
}

TEST_F(RunFixture, SetSize_ScalesTheModelWithHealthWithinOneToTwoAndAHalf) {
    PlayerScript* p = StartRun();
    struct Case {
        int health;
        float scale;
    };
    for (const Case& c : {Case{10, 1.2f}, Case{50, 2.0f}, Case{75, 2.5f}, Case{400, 2.5f}}) {
        p->SetHealth(c.health - p->health);
        EXPECT_NEAR(p->trRotate->localScale().x, c.scale, 1e-5f) << c.health;
        EXPECT_EQ(p->trRotate->localScale(), Vec3(c.scale, c.scale, c.scale)) << c.health;
    }
}

TEST_F(RunFixture, Death_AtExactlyZeroEndsTheLevelOnce) {
    PlayerScript* p = StartRun();
    SA::StartGame();
    p->SetHealth(1 - p->health);
    EXPECT_TRUE(p->isAlive());
    EXPECT_TRUE(p->enabled());
    EXPECT_TRUE(RunRecord::levels.empty());

    p->SetHealth(-1);
    EXPECT_EQ(p->health, 0);
    EXPECT_FALSE(p->isAlive());
    EXPECT_FALSE(p->enabled());
    EXPECT_FALSE(SA::Hide::isGame);
    EXPECT_FALSE(p->splineFollower->follow);
    EXPECT_TRUE(p->anim->GetBool("die"));
    ASSERT_EQ(RunRecord::levels.size(), 1u);
    EXPECT_EQ(RunRecord::levels[0].outcome, "lose");
    EXPECT_EQ(Log::Count("endFalse"), 1u);

    // Contacts keep arriving after death; the level is not ended a second time, health never
    // shows below 0, and Move does nothing any more.
    p->SetHealth(-5);
    EXPECT_EQ(p->health, 0);
    EXPECT_EQ(p->txtHealth->text, "0");
    EXPECT_EQ(RunRecord::levels[0].finalHealth, 0);
    EXPECT_EQ(RunRecord::levels.size(), 1u);
    p->Move(true);
    EXPECT_FALSE(p->splineFollower->follow);
}

TEST_F(RunFixture, Death_StopsPerFrameWork) {
    PlayerScript* p = StartRun();
    SA::StartGame();
    p->SetHealth(-p->health);
    float speed = p->splineFollower->followSpeed;
    p->health = 90;
    Step(5);
    EXPECT_EQ(p->splineFollower->followSpeed, speed);  // the speed step no longer runs
}

TEST_F(RunFixture, SetHealth_HugeChangesDoNotWrapAround) {
    PlayerScript* p = StartRun();
    p->SetHealth(2147483000);
    p->SetHealth(2147483000);
    EXPECT_EQ(p->health, 2147483647);
    EXPECT_TRUE(p->isAlive());
}
