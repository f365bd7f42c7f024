// Fever: once per attempt at 100 health, five seconds of scaled time in which buildings burst on
// contact, with the wind, the fever camera and the bar.
#include "content/gameplay/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/environment/WindScript.h"
#include "game/gameplay/CameraScript.h"
#include "game/gameplay/FeverScript.h"
#include "game/track/BuildingScript.h"
#include "tests/support/TrackFixture.h"

using engine::GameObject;
using engine::Time;

namespace {
// Fixture for a track with the fever camera, the wind and the bar. Start builds the camera rig and
// the wind before it starts the track, and BarShown, Fill and Pose read through static scr
// pointers, so a test calls them after Start.
class FeverTest : public TrackFixture {
protected:
    PlayerScript* Start(const std::string& objects) {
        CameraRig::Build();
        GameObject* wind = Create("Wind");
        windScript = wind->AddComponent<WindScript>();
        return StartTrack(objects);
    }
    static bool BarShown() { return FeverScript::scr->obj->activeSelf(); }
    static float Fill() { return FeverScript::scr->imgFill->fillAmount(); }
    static CameraScript::CameraType Pose() { return CameraScript::scr->current()->type; }
    WindScript* windScript = nullptr;
};
}  // namespace

TEST_F(FeverTest, HumanTakingHealthFrom99To100StartsFeverForFiveScaledSeconds) {
    PlayerScript* p = Start(R"({"kind": "human", "distance": 20})");
    // SetHealth adds its argument, so 99 minus the current health lands on 99, and the human's
    // single point then crosses the mark.
    p->SetHealth(99 - p->health);
    ASSERT_FALSE(p->isFever());
    ASSERT_FALSE(BarShown());
    PlaceCharacter(p, 20.0f);
    EXPECT_EQ(p->health, 100);
    EXPECT_TRUE(p->isFever());
    EXPECT_TRUE(BarShown());
    EXPECT_TRUE(windScript->isOn());
    EXPECT_EQ(Pose(), CameraScript::CameraType::Fever);
    StepSeconds(2.5);
    EXPECT_NEAR(Fill(), 0.5f, 0.02f);
    // Slow motion stretches the rest in real time.
    Time::timeScale = 0.5f;
    // At half speed 4.9 real seconds count as 2.45, making 4.95 of the 5 in all, so fever is still
    // on. The next 0.2 add 0.1 and end it at 5.05.
    StepSeconds(4.9);
    EXPECT_TRUE(p->isFever());
    StepSeconds(0.2);
    EXPECT_FALSE(p->isFever());
    EXPECT_FALSE(BarShown());
    EXPECT_FALSE(windScript->isOn());
    EXPECT_EQ(Pose(), CameraScript::CameraType::Follow);
    EXPECT_NEAR(Fill(), 0.0f, 0.02f);
}

TEST_F(FeverTest, FeverNeverComesTwiceInOneAttempt) {
    PlayerScript* p = Start("");
    p->SetHealth(100 - p->health);
    ASSERT_TRUE(p->isFever());
    StepSeconds(5.1);
    ASSERT_FALSE(p->isFever());
    // Health goes from 100 down to 50, and adding 60 carries it past the mark a second time within
    // the same attempt.
    p->SetHealth(-50);
    p->SetHealth(60);
    EXPECT_FALSE(p->isFever());
    EXPECT_FALSE(BarShown());
}

TEST_F(FeverTest, FeverBurstsTheWholeGroupWithoutCostOrStop) {
    PlayerScript* p = Start(R"({"kind": "building", "distance": 30, "settings": {"health": 40, "count": 2}})");
    p->SetHealth(100 - p->health);
    ASSERT_TRUE(p->isFever());
    SA::Hide::isGame = true;
    p->Move(true);
    PlaceCharacter(p, 27.6f, -2.0f);  // touches only the left building of the group
    Step();
    // Both buildings of the group are checked, though one was touched. Ordinary contact would cost
    // health blow by blow and hold the run.
    for (BuildingScript* b : All<BuildingScript>()) {
        EXPECT_TRUE(b->broken());
        EXPECT_TRUE(b->stage.empty());
    }
    EXPECT_EQ(p->health, 100);
    EXPECT_TRUE(p->buildingList.empty());
    EXPECT_TRUE(p->isMovingNormally());
}

TEST_F(FeverTest, FeverWithoutWindOrBarInTheSceneStillRuns) {
    // A scene with neither the wind nor the track's screen part.
    MakeLevel(StraightLevel(), 1);
    AddSpawner(1);
    AddSettings();
    // The scene is assembled by hand instead of through Start, so the checks read isFever alone
    // and leave the bar and camera helpers out.
    PlayerScript* p = AddCharacter();
    Step();
    p->SetHealth(100 - p->health);
    EXPECT_TRUE(p->isFever());
    StepSeconds(5.1);
    EXPECT_FALSE(p->isFever());
}
