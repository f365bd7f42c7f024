// The character's contacts by tag and the timers behind them: buildings and their blows,
// humans, spikes, power-ups and the magnet.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/track/BuildingScript.h"
#include "game/track/HumanScript.h"
#include "game/track/PowerUpScript.h"
#include "tests/support/TrackFixture.h"

namespace {
// Puts the character on a track built from a few JSON objects and checks what each contact does to
// health, animation, effects and timers. PlaceCharacter moves it to a distance along the track,
// and the contacts this causes have taken effect when it returns. Step and StepSeconds then let
// the timers run at 60 frames a second. PlayerScriptAccess reads and sets the character's inner
// timers, and Haptics counts the vibrations noted in the event log.
class ContactTest : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        // Set after the base set-up, so this value stands whatever the base chose.
        Values::hapticAvailable = true;
    }
    static size_t Haptics(const char* kind) { return EventLog::Count("haptics", kind); }
};
}  // namespace

TEST_F(ContactTest, BuildingStopsTheRunAndEachBlowCostsBothSidesOne) {
    PlayerScript* p = StartTrack(R"({"kind": "building", "distance": 30, "settings": {"health": 30}})");
    BuildingScript* b = All<BuildingScript>().front();
    // SetHealth takes a change, not a new value, so this brings the health to exactly 60 whatever
    // the run began with.
    p->SetHealth(60 - p->health);
    PlaceCharacter(p, 20.0f);
    SA::Hide::isGame = true;
    p->Move(true);
    ASSERT_TRUE(p->splineFollower->follow);
    PlaceCharacter(p, 27.6f);
    Step();
    ASSERT_EQ(p->buildingList.size(), 1u);
    EXPECT_FALSE(p->splineFollower->follow) << "the run stops at the building";
    EXPECT_TRUE(p->anim->GetBool("attack"));
    StepSeconds(0.5);
    const int lost = 60 - p->health;
    // Even at the longest interval, 0.08 s or five frames, half a second holds six blows.
    EXPECT_GT(lost, 5);
    EXPECT_EQ(30 - b->health, lost);
    // Until it breaks; then the character runs on.
    StepSeconds(2.0);
    EXPECT_TRUE(b->broken());
    // The building's 30 health cost the character the same 30 out of its 60, so no blow landed
    // after the break.
    EXPECT_EQ(p->health, 30);
    EXPECT_TRUE(p->buildingList.empty());
    EXPECT_TRUE(p->splineFollower->follow);
    EXPECT_FALSE(p->anim->GetBool("attack"));
}

TEST_F(ContactTest, BlowIntervalFallsFromEightyToTwentyMillisecondsWhileStanding) {
    PlayerScript* p = StartTrack(R"({"kind": "building", "distance": 30, "settings": {"health": 60}})");
    p->SetHealth(80 - p->health);
    PlaceCharacter(p, 20.0f);
    SA::Hide::isGame = true;
    p->Move(true);
    PlaceCharacter(p, 27.6f);
    // The frames between blows while the character stands at the building: at 60 frames a
    // second an interval of 0.08 s takes 5 frames, 0.05 s takes 3 and 0.02 s takes 2.
    std::vector<int> gaps;
    int last = p->health, since = 0;
    while (gaps.size() < 40) {
        Step();
        ++since;
        ASSERT_LT(since, 30) << "no blow for half a second";
        if (p->health == last) continue;
        ASSERT_EQ(last - p->health, 1);
        last = p->health;
        gaps.push_back(since);
        since = 0;
    }
    EXPECT_EQ(gaps[1], 5) << "the first blows, standing for no time";
    EXPECT_TRUE(std::is_sorted(gaps.begin() + 1, gaps.end(), std::greater<int>())) << "never slower again";
    EXPECT_TRUE(std::find(gaps.begin(), gaps.end(), 3) != gaps.end()) << "passes 0.05 s on the way";
    EXPECT_EQ(gaps.back(), 2) << "20 ms once standing for 0.9 s";
}

TEST_F(ContactTest, TouchingTheSameBuildingAgainResetsTheStandingTimeOnly) {
    PlayerScript* p = StartTrack(R"({"kind": "building", "distance": 30, "settings": {"health": 60}})");
    p->SetHealth(80);
    PlaceCharacter(p, 27.6f);
    Step(30);
    ASSERT_GT(p->secondsOnBuilding(), 0.3f);
    PlaceCharacter(p, 20.0f);  // leaves: the run goes on
    EXPECT_TRUE(p->buildingList.empty());
    PlaceCharacter(p, 27.6f);
    EXPECT_EQ(p->buildingList.size(), 1u);
    EXPECT_LT(p->secondsOnBuilding(), 0.05f);
}

TEST_F(ContactTest, HumanAddsItsOneHealthWithTheCollectAnimationForFourTenths) {
    PlayerScript* p = StartTrack(R"({"kind": "human", "distance": 20}, {"kind": "human", "distance": 22})");
    auto humans = All<HumanScript>();
    ASSERT_EQ(humans.size(), 2u);
    for (HumanScript* h : humans) EXPECT_EQ(h->health, 1);
    const int before = p->health;
    PlaceCharacter(p, 20.0f);
    EXPECT_EQ(p->health, before + 1);
    EXPECT_EQ(Haptics("LightImpact"), 1u);
    // The collect effect plays on, detached from the vanished human.
    EXPECT_EQ(humans[0]->ps->transform()->parent(), nullptr);
    EXPECT_TRUE(humans[0]->ps->isPlaying());
    EXPECT_TRUE(p->anim->GetBool("collect"));
    Step(12);  // 0.2 s, then the second human restarts the 0.4 s
    PlaceCharacter(p, 22.0f);
    EXPECT_EQ(p->health, before + 2);
    // Twenty frames after the second human are 0.33 s, but 32 frames or 0.53 s after the first, so
    // the animation is still on only if the second contact restarted the time. Five more frames
    // make 0.42 s and end it.
    Step(20);
    EXPECT_TRUE(p->anim->GetBool("collect"));
    Step(5);
    EXPECT_FALSE(p->anim->GetBool("collect"));
    for (HumanScript* h : humans) {
        EXPECT_FALSE(h->alive);
        EXPECT_FALSE(h->gameObject()->activeSelf());
    }
}

TEST_F(ContactTest, SpikesCostOneAtOnceAndOneMorePerThreeEighthsOfASecondInside) {
    PlayerScript* p = StartTrack(R"({"kind": "spikes", "distance": 30, "settings": {"length": 10}})");
    p->SetHealth(40);
    const int before = p->health;
    PlaceCharacter(p, 27.0f);
    ASSERT_TRUE(p->isInSpike());
    EXPECT_EQ(p->health, before - 1);
    EXPECT_EQ(LastPopup(p), "-1");
    // 23 frames gather 0.383 s: more than 0.375, so the second point goes at the 23rd frame.
    Step(21);
    EXPECT_EQ(p->health, before - 1);
    Step(2);
    EXPECT_EQ(p->health, before - 2);
    PlaceCharacter(p, 40.0f);
    EXPECT_FALSE(p->isInSpike());
    const float carried = p->spikeTimer();
    Step(60);
    EXPECT_EQ(p->spikeTimer(), carried) << "the remainder waits for the next field";
}

TEST_F(ContactTest, PowerUpOfTypeNoneIsTakenAndGrantsNothing) {
    PlayerScript* p = StartTrack(R"({"kind": "powerup", "distance": 20, "settings": {"type": "none"}})");
    PowerUpScript* pu = All<PowerUpScript>().front();
    ASSERT_EQ(pu->type, PowerUpScript::Type::None);
    PlaceCharacter(p, 20.0f);
    EXPECT_TRUE(pu->collected());
    // With its collider off the power-up cannot be touched a second time.
    EXPECT_FALSE(pu->col->enabled());
    EXPECT_FALSE(pu->mr->enabled());
    EXPECT_EQ(p->power, PowerUpType::None);
    EXPECT_FALSE(p->psMagnet->isPlaying());
    EXPECT_TRUE(pu->psCollect->isPlaying());
}

TEST_F(ContactTest, MagnetPullsLivingHumansWithinFiveUnitsForFiveSeconds) {
    // Humans ahead at 4 and 7 units; one beside the track later.
    PlayerScript* p = StartTrack(R"({"kind": "magnet", "distance": 10}, {"kind": "human", "distance": 14},
                                    {"kind": "human", "distance": 17}, {"kind": "human", "distance": 60})");
    auto humans = All<HumanScript>();
    ASSERT_EQ(humans.size(), 3u);
    PlaceCharacter(p, 10.0f);
    EXPECT_EQ(p->power, PowerUpType::Magnet);
    EXPECT_TRUE(p->psMagnet->isPlaying());
    Step(6);  // 0.1 s: the near human is half way in
    EXPECT_GT(humans[0]->flight(), 0.4f);
    EXPECT_EQ(humans[1]->flight(), 0.0f) << "7 units away";
    StepSeconds(0.3);
    EXPECT_FALSE(humans[0]->alive) << "pulled into the character and collected";
    // Walk up to within 5 units of the second one: it flies in too.
    PlaceCharacter(p, 12.5f);
    StepSeconds(0.3);
    EXPECT_FALSE(humans[1]->alive);
    // After 5 s the magnet is gone.
    StepSeconds(5.0);
    // Emission is checked and not playing, since particles already in the air may outlive the
    // magnet.
    EXPECT_FALSE(p->psMagnet->isEmitting());
    // The last human, at 60, is now 4 units away, well within reach, so only the end of the magnet
    // can explain why it stays put.
    PlaceCharacter(p, 56.0f);
    StepSeconds(0.5);
    EXPECT_EQ(humans[2]->flight(), 0.0f);
    EXPECT_TRUE(humans[2]->alive);
}
