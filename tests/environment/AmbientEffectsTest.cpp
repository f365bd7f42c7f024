// The world's ambient dressing: the cloud ring that outlives level reloads, the leapfrogging
// cloud fields, the fever wind, the element effects below the character, the water check and
// the idle scatter.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/environment/EnvironmentKinds.h"
#include "content/environment/EnvironmentTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLayer.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/environment/CheckWater.h"
#include "game/environment/CloudScript.h"
#include "game/environment/CloudSet.h"
#include "game/environment/EnvParticle.h"
#include "game/environment/MedusaHair.h"
#include "game/environment/WindScript.h"
#include "game/gameplay/CameraScript.h"
#include "tests/gameplay/RunFixture.h"
#include "tests/support/SceneFixture.h"

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorLayer;
using engine::AnimatorStateInfo;
using engine::BoxCollider;
using engine::GameObject;
using engine::Log;
using engine::ParticleSystem;
using engine::Prefab;
using engine::Random;
using engine::Scene;
using engine::SceneManager;
using engine::Transform;
using engine::Vec3;
namespace Mathf = engine::Mathf;

namespace {
// Registers a scene whose builder makes a new ring at each load, so loading it twice puts two
// rings in competition for CloudScript::scr. The prefabs are members because the rings keep
// pointers to them and the builder runs later, inside the tests.
class CloudRingTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SceneManager::RegisterScene(1, "Game", [this](Scene&) {
            auto* ring = Create("CloudRing")->AddComponent<CloudScript>();
            ring->prefCloud = {&cloudA, &cloudB};
        });
    }
    // Looks through the loaded scenes and not just the active one, because the first ring outlives
    // the scene it was made in.
    static int Count(const std::string& name) {
        int n = 0;
        for (Scene* s : SceneManager::LoadedScenes())
            for (auto& o : s->objects()) n += o->name == name;
        return n;
    }
    Prefab cloudA{"CloudA", [](GameObject&) {}};
    Prefab cloudB{"CloudB", [](GameObject&) {}};
};

// Heading in degrees: 0 when facing along +z, 90 along +x. It wraps at 180, so it can stand for
// the total turn only while that stays below half a circle, as the few degrees here do.
float Yaw(const Transform* t) {
    Vec3 f = t->forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}
}  // namespace

TEST_F(CloudRingTest, ReloadKeepsTheFirstRingTurningAndSpawnsNoSecond) {
    SceneManager::LoadSceneImmediate(1);
    CloudScript* first = CloudScript::scr.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->childCount(), CloudScript::kCloudCount);
    StepSeconds(2.0);
    EXPECT_NEAR(Yaw(first->transform()), 3.0f, 0.1f);  // 1.5 degrees a second

    // The first load was immediate; this one is given a step before the checks look at the result.
    SceneManager::LoadScene(1);
    Step();
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(CloudScript::scr.get(), first);
    int rings = 0, enabledRings = 0;
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& o : s->objects())
            if (auto* c = o->GetComponent<CloudScript>()) {
                ++rings;
                enabledRings += c->enabled();
                if (c != first) EXPECT_EQ(o->transform()->childCount(), 0);
            }
    EXPECT_EQ(rings, 2);  // the new scene's copy is there, empty and switched off
    EXPECT_EQ(enabledRings, 1);
    // The two names are summed because the split between the models can vary, while the total must
    // stay that of a single ring.
    EXPECT_EQ(Count("CloudA") + Count("CloudB"), CloudScript::kCloudCount);

    StepSeconds(2.0);
    // Two more seconds bring the first ring to about 4 x 1.5 = 6 degrees, so the reload neither
    // reset its turn nor stopped it. The tolerance is wider since the reload step turned it a
    // little too.
    EXPECT_NEAR(Yaw(first->transform()), 6.0f, 0.15f);
}

TEST_F(CloudRingTest, CloudsInTheCentreDiamondExistButStayInactive) {
    // Seed 7 puts some of the thirty draws inside the diamond.
    Random::InitState(7);
    // The seed has to be set before this call, because the clouds are drawn and placed during the
    // load.
    SceneManager::LoadSceneImmediate(1);
    CloudScript* ring = CloudScript::scr.get();
    ASSERT_NE(ring, nullptr);
    const float r = ring->spawnRadius;
    int inactive = 0;
    for (Transform* t : ring->transform()->children()) {
        GameObject* cloud = t->gameObject();
        Vec3 p = t->position();
        // The diamond is measured by |x| + |z|, not by distance. With r = 90 the limit is 30: a
        // cloud at (20, 10) is inside, while one at (20, 20) sums to 40 and is outside although it
        // is only 28.3 from the centre. World coordinates serve here because the ring stands at
        // the origin.
        bool inDiamond = std::fabs(p.x) + std::fabs(p.z) <= r / 3.0f;
        EXPECT_EQ(cloud->activeSelf(), !inDiamond) << cloud->name << " at " << p.x << ", " << p.z;
        inactive += !cloud->activeSelf();
        EXPECT_LE(std::hypot(p.x, p.z), r + 0.01f);
        EXPECT_GE(p.y, ring->minHeight);
        EXPECT_LE(p.y, ring->maxHeight);
        EXPECT_EQ(cloud->layer, CloudScript::kCloudLayer);
        // Facing the ring's centre, wider than high.
        Vec3 toCentre = (ring->transform()->position() - p).normalized();
        EXPECT_GT(Vec3::Dot(t->forward(), toCentre), 0.999f);
        Vec3 s = t->localScale();
        // The height is drawn between size and 1.25 times size, and the width is 1.25 times that
        // height. With a size of 4, heights run from 4 to 5 and widths from 5 to 6.25.
        EXPECT_NEAR(s.x, 1.25f * s.y, 1e-5f);
        EXPECT_FLOAT_EQ(s.y, s.z);
        EXPECT_GE(s.y, ring->size - 1e-6f);
        EXPECT_LE(s.y, 1.25f * ring->size + 1e-6f);
    }
    // Both bounds are needed to show that the loop met clouds on either side of the diamond's
    // edge. A change in the number or order of random draws can make another seed necessary.
    EXPECT_GT(inactive, 0);
    EXPECT_LT(inactive, CloudScript::kCloudCount);
}

TEST_F(CloudRingTest, RingWithoutModelsSaysSoAndSpawnsNothing) {
    SceneManager::RegisterScene(2, "Bare", [this](Scene&) { Create("BareRing")->AddComponent<CloudScript>(); });
    SceneManager::LoadSceneImmediate(2);
    // A ring without models still registers itself as scr; only the spawning is left out.
    ASSERT_TRUE(CloudScript::scr);
    EXPECT_EQ(CloudScript::scr->transform()->childCount(), 0);
    EXPECT_TRUE(Log::Contains("BareRing.prefCloud is empty"));
}

class AmbientTest : public SceneFixture {
protected:
    // Places the rig before adding CameraScript, so the component starts up already in position.
    // The tests hand no reference to the cloud fields or the wind, which find the camera for
    // themselves.
    CameraScript* AddRig(Vec3 at) {
        GameObject* go = Create("Rig");
        go->transform()->SetPosition(at);
        return go->AddComponent<CameraScript>();
    }
};

// Three fields stand 150 apart, and one jumps once the camera is more than 75 past it: field 0
// after 75, field 1 after 225, field 2 after 375.
TEST_F(AmbientTest, CloudSetPassedBySeventyFiveUnitsJumpsToTheFront) {
    CameraScript* rig = AddRig({0, 8, 0});
    auto* sets = Create("CloudSets")->AddComponent<CloudSet>();
    Transform* field[3];
    for (int i = 0; i < 3; ++i) {
        field[i] = Create("Field" + std::to_string(i))->transform();
        field[i]->SetPosition({4.0f, -17.0f, 150.0f * static_cast<float>(i)});
        sets->tr.push_back(field[i]);
    }
    struct Case {
        float cameraZ;
        float z0, z1, z2;
        // Slot number of the frontmost field, whose z is 150 times it: 2 means 300, and the first
        // jump makes it 3, so 450. Its remainder by three tells which field went there: 3 gives
        // field 0, 4 gives field 1.
        int index;
    };
    const Case cases[] = {
        {74.0f, 0, 150, 300, 2},    // not yet past the first field's half
        {76.0f, 450, 150, 300, 3},  // the first jumps one length beyond the last
        {200.0f, 450, 150, 300, 3}, {226.0f, 450, 600, 300, 4}, {380.0f, 450, 600, 750, 5},
    };
    // The rows share the same fields and build on each other's jumps, so they must stay in order
    // of rising camera z.
    for (const Case& c : cases) {
        rig->transform()->SetPosition({0, 8, c.cameraZ});
        Step();
        EXPECT_FLOAT_EQ(field[0]->position().z, c.z0) << "camera at " << c.cameraZ;
        EXPECT_FLOAT_EQ(field[1]->position().z, c.z1) << "camera at " << c.cameraZ;
        EXPECT_FLOAT_EQ(field[2]->position().z, c.z2) << "camera at " << c.cameraZ;
        EXPECT_EQ(sets->index(), c.index);
    }
    // A jump puts the field back on the centre line at its fixed depth.
    EXPECT_EQ(field[0]->position(), (Vec3{0, -17, 450}));
    EXPECT_EQ(field[1]->position(), (Vec3{0, -17, 600}));
}

TEST_F(AmbientTest, WindTravelsAheadOfTheCameraOnlyWhileBlowing) {
    CameraScript* rig = AddRig({1, 9, -10});
    GameObject* go = Create("Wind");
    auto* ps = go->AddComponent<ParticleSystem>();
    // With this off, the playing state seen after StartWind can only come from that call.
    ps->main.playOnAwake = false;
    auto* wind = go->AddComponent<WindScript>();
    wind->ps = ps;
    Step();
    EXPECT_EQ(WindScript::scr.get(), wind);

    // Stopping an idle wind stops its effect and changes nothing else.
    wind->StopWind();
    Step();
    EXPECT_FALSE(wind->isOn());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(go->transform()->position(), Vec3::zero());

    wind->StartWind();
    EXPECT_TRUE(ps->isPlaying());
    Step();
    // The wind takes the camera's x and y and stays 20 ahead in z: -10 + 20 = 10 here, and 40 + 20
    // = 60 after the next move.
    EXPECT_EQ(go->transform()->position(), (Vec3{1, 9, 10}));
    rig->transform()->SetPosition({-2, 9, 40});
    Step();
    EXPECT_EQ(go->transform()->position(), (Vec3{-2, 9, 60}));

    wind->StopWind();
    EXPECT_FALSE(ps->isEmitting());
    rig->transform()->SetPosition({0, 9, 90});
    Step();
    // A wind that still followed would be at z = 110 by now; a stopped one stays where it last
    // was.
    EXPECT_EQ(go->transform()->position(), (Vec3{-2, 9, 60}));
}

TEST_F(AmbientTest, IdleVariantsAndStartTimesAreScattered) {
    auto controller = std::make_shared<AnimatorController>("Crowd");
    AnimatorLayer& layer = controller->AddLayer("Base");
    for (int i = 0; i < 3; ++i) layer.AddState("Idle" + std::to_string(i), 1.0f, true);
    GameObject* crowd = Create("Crowd");
    // The group stays inactive while it is filled, because the scatter happens on activation and
    // needs the complete list of animators. The states are read right after SetActive(true), with
    // no step between.
    crowd->SetActive(false);
    auto* hair = crowd->AddComponent<MedusaHair>();
    hair->c = 3;
    std::vector<Animator*> animators;
    for (int i = 0; i < 12; ++i) {
        auto* a = Create("Figure" + std::to_string(i), crowd->transform())->AddComponent<Animator>();
        a->controller = controller;
        animators.push_back(a);
        hair->anim.push_back(a);
    }
    crowd->SetActive(true);
    std::set<std::string> states;
    std::set<float> times;
    for (Animator* a : animators) {
        AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        states.insert(std::string(info.name));
        times.insert(info.normalizedTime);
        EXPECT_GE(info.normalizedTime, 0.0f);
        EXPECT_LE(info.normalizedTime, 1.0f);
    }
    for (const std::string& s : states) EXPECT_TRUE(s == "Idle0" || s == "Idle1" || s == "Idle2") << s;
    // The choice is random, so only loose bounds are set: twelve figures must show at least two
    // variants and at least seven different start times.
    EXPECT_GT(states.size(), 1u);
    EXPECT_GT(times.size(), 6u);

    // With one variant every figure plays "Idle0", each from its own point.
    hair->c = 1;
    // Switching the group off and on again runs the scatter anew, now with the changed setting.
    crowd->SetActive(false);
    crowd->SetActive(true);
    for (Animator* a : animators) EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle0"));
}

namespace {
// Adds the environment templates and kinds to the run's own set-up before each test, since the
// tests build element effects by name and put water into a level.
class CharacterEffectsTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        EnvironmentTemplates::Register();
        EnvironmentKinds::Register();
    }
};
}  // namespace

TEST_F(CharacterEffectsTest, ElementEffectFollowsThirtyUnitsBelowTheCharacterWhileActive) {
    PlayerScript* p = StartRun();
    ASSERT_NE(p, nullptr);
    ParticleSystem* ps = EnvironmentTemplates::BuildElementEffect("Fire");
    ASSERT_NE(ps, nullptr);
    auto* effect = ps->gameObject()->AddComponent<EnvParticle>();
    effect->ps = ps;
    Step();
    EXPECT_FALSE(ps->isPlaying());

    effect->Aktiv(true);
    EXPECT_TRUE(ps->isPlaying());
    SA::StartGame();
    StepSeconds(1.0);
    // Makes sure the character has really run, or the next check could pass with an effect that
    // follows nothing.
    EXPECT_GT(p->tr->position().z, 3.0f);
    // The comparison is exact, so the effect has to take its position after the character has
    // moved in the same frame; one frame of lag would fail here.
    EXPECT_EQ(ps->transform()->position(), p->tr->position() - Vec3::up() * 30.0f);

    effect->Aktiv(false);
    EXPECT_FALSE(ps->isEmitting());
    Vec3 left = ps->transform()->position();
    // The character keeps running during this half second, which shows that a switched-off effect
    // is left behind.
    StepSeconds(0.5);
    EXPECT_EQ(ps->transform()->position(), left);
    // An unknown element gives null and a log line, so callers have to check the result.
    EXPECT_EQ(EnvironmentTemplates::BuildElementEffect("Smoke"), nullptr);
    EXPECT_TRUE(Log::Contains("no element effect \"Smoke\""));
}

TEST_F(CharacterEffectsTest, WaterOnTheTrackEndsTheRunAsLostAtTheFirstEntry) {
    // A straight track along z. The first pool is centred at 20 and 4 long, so it reaches from 18
    // to 22; the second relies on default settings.
    MakeLevel(R"({"points": [[0,0,0],[0,0,200]], "objects": [
        {"kind": "water", "distance": 20, "settings": {"width": 12, "length": 4}},
        {"kind": "water", "distance": 30}]})",
              1);
    AddSpawner(1);
    AddSettings();
    PlayerScript* p = AddCharacter();
    ASSERT_NE(p, nullptr);
    p->gameObject()->AddComponent<CheckWater>();
    Step();
    SA::StartGame();
    // The limit of 600 steps turns a run that never ends into a failed assertion below instead of
    // an endless loop.
    for (int i = 0; i < 600 && p->isAlive(); ++i) Step();
    ASSERT_FALSE(p->isAlive());
    // The pool's near edge is at 18; the character's front reaches it a little before.
    EXPECT_GT(p->tr->position().z, 14.0f);
    EXPECT_LT(p->tr->position().z, 20.0f);
    // Asserted, not just expected, because the next line reads the first record.
    ASSERT_EQ(RunRecord::levels.size(), 1u);
    EXPECT_EQ(RunRecord::levels[0].outcome, "lose");

    // Every later entry calls the death again; the run stays ended once.
    GameObject* pool = GameObject::FindWithTag("Water");
    ASSERT_NE(pool, nullptr);
    auto* check = p->gameObject()->GetComponent<CheckWater>();
    // The handler is called directly, so the second entry does not depend on a dead character
    // moving into a pool. Either pool serves, as long as the tagged object itself carries the
    // collider.
    check->OnTriggerEnter(*pool->GetComponent<BoxCollider>());
    Step();
    EXPECT_EQ(RunRecord::levels.size(), 1u);
}

TEST_F(CharacterEffectsTest, OnlyWaterDrowns) {
    PlayerScript* p = StartRun();
    auto* check = p->gameObject()->AddComponent<CheckWater>();
    GameObject* rock = Create("Rock");
    // The collider is of the same type as the pool's; the tag is what must keep this touch from
    // killing.
    rock->tag = "Building";
    check->OnTriggerEnter(*rock->AddComponent<BoxCollider>());
    // The step gives a death time to show up before the character and the run records are checked.
    Step();
    EXPECT_TRUE(p->isAlive());
    EXPECT_TRUE(RunRecord::levels.empty());
}
