// Spike traps, mines and humans on their own: when spikes spring, a mine firing once, the
// element pickups humans show.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/track/HumanScript.h"
#include "game/track/MineScript.h"
#include "game/track/SpikeScript.h"
#include "tests/support/TrackFixture.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Rigidbody;
using engine::SceneManager;
using engine::SphereCollider;
using engine::Vec3;

// Uses two traps 80 units apart, so that one springs while the other shows that distance matters.
TEST_F(TrackFixture, Spikes_SpringOnceTheCharacterIsWithinFifteenUnits) {
    PlayerScript* p = StartTrack(R"({"kind": "spikes", "distance": 40}, {"kind": "spikes", "distance": 120})");
    auto traps = All<SpikeScript>();
    ASSERT_EQ(traps.size(), 2u);
    PlaceCharacter(p, 26.0f);  // 14 units before the first trap
    Step(26);                  // the first check comes 0.5 s after the start
    // The character is already in range here, but the trap has not checked yet; the four further
    // steps take it past that first check.
    EXPECT_FALSE(traps[0]->up());
    Step(4);
    EXPECT_TRUE(traps[0]->up());
    EXPECT_TRUE(traps[0]->anim->GetBool("spike"));
    // Moves the character back to 40 units before the first trap, well outside its range, and
    // leaves it there long enough for the spikes to drop if they could.
    PlaceCharacter(p, 0.0f);
    StepSeconds(3.0);
    EXPECT_TRUE(traps[0]->up()) << "once up, it stays up";
    EXPECT_FALSE(traps[1]->up()) << "80 units away it never springs";
    EXPECT_FALSE(traps[1]->anim->GetBool("spike"));
}

TEST_F(TrackFixture, Mine_FiresOnceForTwentyHealth) {
    PlayerScript* p = StartTrack(R"({"kind": "mine", "distance": 20})");
    MineScript* mine = All<MineScript>().front();
    // A second trigger on the character: both enter the mine in the same step.
    auto* extra = p->gameObject()->AddComponent<SphereCollider>();
    extra->SetIsTrigger(true);
    extra->SetRadius(0.5f);
    extra->SetCenter({0, 0.5f, 0});
    // SetHealth takes a change, not a total, so the difference brings the character to exactly 40.
    p->SetHealth(40 - p->health);
    PlaceCharacter(p, 20.0f);
    Step();
    EXPECT_TRUE(mine->fired());
    // One hit takes 40 to 20. Had the second trigger set the mine off again, health would be 0 and
    // two popups would have been counted.
    EXPECT_EQ(p->health, 20);
    EXPECT_EQ(LastPopup(p), "-20");
    EXPECT_EQ(p->minusScript->index(), 1);
    EXPECT_FALSE(mine->mesh->enabled());
    EXPECT_FALSE(mine->collder->enabled());
    EXPECT_TRUE(mine->ps->isPlaying());
    // Leaves the mine and enters it again, to show that it stays spent after the first contact has
    // ended.
    PlaceCharacter(p, 10.0f);
    PlaceCharacter(p, 20.0f);
    EXPECT_EQ(p->health, 20);
}

TEST_F(TrackFixture, Mine_IgnoresOtherCollidersAndKillsAtTwentyOrLess) {
    PlayerScript* p = StartTrack(R"({"kind": "mine", "distance": 20})");
    MineScript* mine = All<MineScript>().front();
    GameObject* ball = Create("Ball");
    ball->transform()->SetPosition({0, 0.5f, 20});
    // Kinematic, so the ball rests inside the mine's volume for all three steps.
    ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
    ball->AddComponent<BoxCollider>()->SetIsTrigger(true);
    Step(3);
    EXPECT_FALSE(mine->fired());
    // Exactly 20 is the boundary: the mine's 20 brings health to 0, and that is already death.
    p->SetHealth(20 - p->health);
    PlaceCharacter(p, 20.0f);
    Step();
    EXPECT_EQ(p->health, 0);
    EXPECT_FALSE(p->isAlive());
}

TEST_F(TrackFixture, Humans_ShowThePickupOfTheFusionInTheElementMode) {
    struct Case {
        bool collectElement;
        bool figureAfterPortal;  // no pickup stands in for it
    };
    // Runs the same track with the element mode on and off. With it on, the portal swaps the
    // figure for a pickup; with it off, the figure stays.
    for (Case c : {Case{true, false}, Case{false, true}}) {
        Settings::collectElement = c.collectElement;
        PlayerScript* p = StartTrack(
            R"({"kind": "human", "distance": 30}, {"kind": "portal", "distance": 15, "settings": {"gates": ["Fire"]}},
                                        {"kind": "portal", "distance": 20, "settings": {"gates": ["Thunder"]}})");
        HumanScript* h = All<HumanScript>().front();
        EXPECT_TRUE(h->human->activeSelf()) << "no pickup yet, so the figure shows";
        const float s = h->transform()->localScale().x;
        // The figure's size may lie anywhere from 1 to 1.25, so only the bounds can be checked.
        EXPECT_GE(s, 1.0f);
        EXPECT_LE(s, 1.25f);
        PlaceCharacter(p, 15.0f);
        Step();
        EXPECT_EQ(h->fire->activeSelf(), c.collectElement);
        EXPECT_EQ(h->human->activeSelf(), c.figureAfterPortal);
        // The second portal adds Thunder to the Fire already held. The light pickup then joins the
        // fire one instead of replacing it, while water and heart stay hidden.
        PlaceCharacter(p, 20.0f);
        Step();
        // Pickups are only ever shown: both stay.
        EXPECT_EQ(h->fire->activeSelf(), c.collectElement);
        EXPECT_EQ(h->light->activeSelf(), c.collectElement);
        EXPECT_FALSE(h->water->activeSelf());
        EXPECT_FALSE(h->heart->activeSelf());
        SceneManager::Shutdown();
        SA::Hide::Reset();
    }
}

TEST_F(TrackFixture, Humans_WithoutEffectAreCollectedAndAFlightEndsWithTheCollection) {
    PlayerScript* p = StartTrack(R"({"kind": "human", "distance": 20})");
    HumanScript* h = All<HumanScript>().front();
    // Removes the particle effect, so collecting the human has to work without one.
    h->ps = nullptr;
    // Starts the flight directly, without whatever would trigger it in a run; after one step its
    // progress must be above zero.
    h->Magnet();
    Step();
    const float flight = h->flight();
    EXPECT_GT(flight, 0.0f);
    // Aims at the human's present position rather than at 20, because the flight may already have
    // moved it.
    PlaceCharacter(p, h->transform()->position().z);
    EXPECT_FALSE(h->alive);
    const Vec3 at = h->transform()->position();
    Step(10);
    // Exact equality is meant: a flight still running after the collection would shift the human
    // within these ten steps.
    EXPECT_EQ(h->transform()->position(), at);
}
