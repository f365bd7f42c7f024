// The whole game headless on the shipped content: the game scene starts, a tap starts the run,
// the character follows the track of a real level, and a drag moves it sideways.
#include <cmath>

#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/spline/SplineCurve.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineSample.h"
#include "game/gameplay/CameraScript.h"
#include "game/gameplay/DebugScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerScript.h"
#include "game/gameplay/Settings.h"
#include "game/shell/HapticCooldown.h"
#include "game/shell/SA.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/Values.h"
#include "tests/support/SceneFixture.h"

using engine::Resources;
using engine::SceneManager;
using engine::SplineCurve;
using engine::SplineSample;
using engine::Time;
using engine::Vec3;

class RunCoreScenario : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Values::privacyPolicyAccepted = true;
    }
    /// Runs frames until the game scene is up with its character (at most 10 s).
    PlayerScript* WaitForGameScene() {
        for (int i = 0; i < 600; ++i) {
            if (SceneManager::GetActiveScene().buildIndex() == 1 && PlayerScript::scr && GameManager::scr &&
                GameManager::scr->lvl)
                return PlayerScript::scr.get();
            Step();
        }
        return nullptr;
    }
    static float Lateral(PlayerScript& p) {
        const SplineSample& s = p.splineFollower->result();
        return Vec3::Dot(p.tr->position() - s.position, s.right);
    }
};

TEST_F(RunCoreScenario, TapStartsTheRunDragSteersAndTheTrackIsFollowedToItsEnd) {
    // A strong start, so whatever the level holds cannot end the run before the track does.
    DebugScript::start = 150;
    RegisterContent(ContentOptions{});
    ASSERT_TRUE(Resources::Exists("Levels/Level1"));
    SceneManager::LoadSceneImmediate(0);
    PlayerScript* p = WaitForGameScene();
    ASSERT_NE(p, nullptr);
    Step(5);
    SplineCurve* track = GameManager::scr->lvl->spline.get();
    ASSERT_NE(track, nullptr);
    float length = track->CalculateLength();
    EXPECT_GT(length, 200.0f);
    EXPECT_EQ(GameManager::scr->lvl->gameObject()->name, "Level1");
    EXPECT_FALSE(SA::Hide::isGame);
    EXPECT_NEAR(p->splineFollower->distance(), 0.0f, 0.01f);

    // Wait for the fade into the game scene to finish, then tap as a player would.
    StepSeconds(2.0);
    Tap(360, 640);
    ASSERT_TRUE(SA::Hide::isGame) << "the tap did not start the level";
    EXPECT_TRUE(p->splineFollower->follow);
    ASSERT_TRUE(CameraScript::scr);
    ASSERT_TRUE(CameraScript::scr->current());
    EXPECT_EQ(CameraScript::scr->current()->type, CameraScript::CameraType::Follow);

    StepSeconds(1.0);
    EXPECT_GT(p->splineFollower->distance(), 5.0f);

    // Drag right across a third of a second, then let go.
    float before = Lateral(*p);
    TouchDown(300, 400);
    Step();
    for (int i = 0; i < 20; ++i) {
        TouchMove(300.0f + 4.0f * static_cast<float>(i + 1), 400);
        Step();
    }
    TouchUp(380, 400);
    Step(30);
    float after = Lateral(*p);
    EXPECT_GT(after - before, 1.0f);

    // The run goes on to the track's end (or, if the level holds a sprint, into the end
    // enemy within a few units of it).
    double limit = Time::unscaledTimeAsDouble + 120.0;
    while (Time::unscaledTimeAsDouble < limit && p->splineFollower->distance() < length - 12.0f && p->isAlive()) Step();
    EXPECT_TRUE(p->isAlive());
    EXPECT_GE(p->splineFollower->distance(), length - 12.0f)
        << "after " << Time::unscaledTimeAsDouble << " s, health " << p->health;
    RecordProperty("frames", static_cast<int>(engine().framesRun()));
}
