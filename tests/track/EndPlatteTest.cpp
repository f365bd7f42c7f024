// The end platforms: a hundred numbered platforms in a zigzag, hard landings bounce, the first
// soft landing decides the final platform and wins, a platform counts once and only while no
// other counted platform is touched, and a reload starts clean.
#include <cmath>
#include <regex>
#include <set>

#include "EndFixture.h"
#include "content/track/FinaleLook.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/TextMesh.h"
#include "game/gameplay/GameManager.h"
#include "game/track/NewEndScript.h"

using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::Instantiate;
using engine::Random;
using engine::Resources;
using engine::Rgba;
using engine::Scene;
using engine::SceneManager;
using engine::Transform;
using engine::Vec3;

class EndPlatteTest : public EndFixture {
protected:
    GameManager* gm = nullptr;
    void SetUp() override {
        EndFixture::SetUp();
        // The palette holder only; it spawns nothing here.
        GameObject* go = Create("GameManager");
        gm = go->AddComponent<GameManager>();
        gm->SetEnabled(false);
        gm->endMats = FinaleLook::EndPalette();
    }
    std::vector<EndPlatte*> Layout(uint64_t seed) {
        Random::InitState(seed);
        GameObject* go = Create("Platforms");
        go->AddComponent<NewEndScript>()->pref = Resources::Load("Finale/EndPlatte");
        Step();
        std::vector<EndPlatte*> out;
        for (Transform* child : go->transform()->children())
            if (auto* p = child->gameObject()->GetComponentInChildren<EndPlatte>()) out.push_back(p);
        return out;
    }
    EndPlatte* Platform(Vec3 at, int number = 0) {
        GameObject* go = Instantiate(Resources::Load("Finale/EndPlatte"));
        go->transform()->SetPosition(at);
        auto* p = go->GetComponent<EndPlatte>();
        p->Init(number);
        return p;
    }
    /// A flying enemy that last moved at preVel.
    EndEnemy* Flying(Vec3 preVel) {
        EndEnemy* e = Enemy({0, 20, 0});
        e->GetHit(1.0f);
        e->preVel = preVel;
        return e;
    }
    /// What the platform hears when the enemy's hip begins or ends touching it, the hip moving
    /// at partVelocity (down onto the slab unless told otherwise).
    static Collision HipContact(EndEnemy& e, Vec3 partVelocity = {0, -3.0f, 4.0f}) {
        Collision c;
        c.relativeVelocity = partVelocity;
        c.gameObject = e.hip->gameObject();
        c.collider = e.hip->gameObject()->GetComponent<Collider>();
        c.rigidbody = e.hip.get();
        c.transform = e.hip->transform();
        return c;
    }
};

TEST_F(EndPlatteTest, Layout_HundredPlatformsFiveApartZigzaggingAtLeastTwoSideways) {
    for (uint64_t seed : {1u, 2u, 3u, 7u, 42u}) {
        TearDown();
        SetUp();
        std::vector<EndPlatte*> ps = Layout(seed);
        ASSERT_EQ(ps.size(), 100u) << "seed " << seed;
        std::set<int> xs;
        float previous = 0.0f;  // the first is measured against the centre line
        for (size_t i = 0; i < ps.size(); ++i) {
            Vec3 at = ps[i]->transform()->localPosition();
            EXPECT_FLOAT_EQ(at.z, 5.0f * static_cast<float>(i + 1));
            EXPECT_FLOAT_EQ(at.y, 0.0f);
            EXPECT_EQ(at.x, std::round(at.x));
            EXPECT_GE(at.x, -5.0f);
            EXPECT_LE(at.x, 4.0f);
            EXPECT_GE(std::fabs(at.x - previous), 2.0f) << "seed " << seed << " platform " << i;
            previous = at.x;
            xs.insert(static_cast<int>(at.x));
        }
        EXPECT_GE(xs.size(), 6u);  // it really spreads across the row
    }
}

TEST_F(EndPlatteTest, Init_LabelsOnePointOneToElevenAndTintsTenPerPaletteStep) {
    std::vector<EndPlatte*> ps = Layout(1);
    ASSERT_EQ(ps.size(), 100u);
    struct Case {
        int j;
        const char* label;
    } cases[] = {{0, "1.1X"}, {2, "1.3X"}, {8, "1.9X"}, {9, "2X"}, {19, "3X"}, {54, "6.5X"}, {99, "11X"}};
    for (const Case& c : cases) {
        EXPECT_EQ(EndPlatte::LabelFor(c.j), c.label);
        // One number per platform, lying on its top.
        ASSERT_EQ(ps[static_cast<size_t>(c.j)]->txt.size(), 1u);
        for (auto& t : ps[static_cast<size_t>(c.j)]->txt) EXPECT_EQ(t->text, c.label);
    }
    const std::regex oneDecimal(R"(^\d+(\.\d)?X$)");
    for (int j = 0; j < 100; ++j) EXPECT_TRUE(std::regex_match(EndPlatte::LabelFor(j), oneDecimal)) << j;

    // Platform 15 sits halfway between palette colours 1 and 2.
    const auto& pal = FinaleLook::EndPalette();
    Rgba want = Rgba::Lerp(pal[1]->color, pal[2]->color, 0.5f);
    Rgba got = ps[15]->mr->sharedMaterials[1]->color;
    EXPECT_NEAR(got.r, want.r, 1e-5f);
    EXPECT_NEAR(got.g, want.g, 1e-5f);
    EXPECT_NEAR(got.b, want.b, 1e-5f);
    // Each platform tints its own copy: the shared palette and body stay as they were.
    EXPECT_NE(ps[15]->mr->sharedMaterials[1], ps[16]->mr->sharedMaterials[1]);
    EXPECT_EQ(FinaleLook::Body()->color, Rgba::white());
}

TEST_F(EndPlatteTest, Landing_HardBouncesAtThreeQuartersAndSoftDecidesTheFinal) {
    struct Case {
        float vy;
        bool bounce;
    } cases[] = {{-9.0f, true}, {-20.0f, true}, {-8.99f, false}, {-1.0f, false}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        SA::Hide::isGame = true;
        EndPlatte* platform = Platform({0, 0, 50});
        EndEnemy* e = Flying({1.0f, c.vy, 8.0f});
        Collision hit = HipContact(*e);
        platform->OnCollisionEnter(hit);
        EXPECT_TRUE(platform->counted());
        if (c.bounce) {
            for (auto& b : e->ragdoll->bodies()) {
                Vec3 v = b->velocity();
                EXPECT_NEAR(v.x, 1.0f, 1e-4f);
                EXPECT_NEAR(v.y, -0.75f * c.vy, 1e-4f);
                EXPECT_NEAR(v.z, 6.0f, 1e-4f);
            }
            EXPECT_TRUE(platform->anim->GetCurrentAnimatorStateInfo(0).IsName("Bounce"));
            EXPECT_FALSE(EndPlatte::finalOnce);
            EXPECT_FALSE(EndPlatte::platte);
            EXPECT_TRUE(e->canMove);
            EXPECT_TRUE(RunRecord::levels.empty()) << c.vy;
        } else {
            EXPECT_TRUE(EndPlatte::finalOnce);
            EXPECT_EQ(EndPlatte::platte.get(), platform);
            EXPECT_FALSE(e->canMove);
            ASSERT_EQ(RunRecord::levels.size(), 1u) << c.vy;
            EXPECT_EQ(RunRecord::levels[0].outcome, "win");
            ASSERT_TRUE(endDelay.has_value());
            EXPECT_EQ(*endDelay, 1.0f);  // the panels come a second later
            EXPECT_EQ(platform->mr->sharedMaterials[0], platform->matPass);
            EXPECT_TRUE(platform->ps->isPlaying());
            EXPECT_FLOAT_EQ(tm->targetScale(), 1.0f);
        }
    }
}

TEST_F(EndPlatteTest, Ended_AFlightThatStoppedShortEndsTheLevelOnceThoughItLandsAfter) {
    SA::Hide::isGame = true;
    EndPlatte* platform = Platform({0, 0, 50});
    EndEnemy* e = Flying({0, -2.0f, 6.0f});
    e->hip->SetVelocity({0, -1.0f, 0});  // the flight has run out along the road
    e->Update();
    ASSERT_EQ(RunRecord::levels.size(), 1u);
    Collision hip = HipContact(*e);
    platform->OnCollisionEnter(hip);
    EXPECT_FALSE(EndPlatte::finalOnce);
    EXPECT_EQ(RunRecord::levels.size(), 1u);
}

TEST_F(EndPlatteTest, Touching_ABouncedPlatformKeepsTheNextFromCountingUntilItEnds) {
    SA::Hide::isGame = true;
    EndPlatte* first = Platform({0, 0, 50});
    EndPlatte* second = Platform({3, 0, 55}, 1);
    EndEnemy* e = Flying({0, -12.0f, 8.0f});
    Collision hip = HipContact(*e);
    first->OnCollisionEnter(hip);
    ASSERT_EQ(EndPlatte::platten.size(), 1u);

    e->preVel = {0, -2.0f, 5.0f};  // soft, but the enemy still lies on the first
    second->OnCollisionEnter(hip);
    EXPECT_FALSE(second->counted());
    EXPECT_FALSE(EndPlatte::finalOnce);

    // A second contact with the first counts no more, and leaving it frees the row.
    first->OnCollisionExit(hip);
    EXPECT_TRUE(EndPlatte::platten.empty());
    first->OnCollisionEnter(hip);
    EXPECT_TRUE(EndPlatte::platten.empty());

    second->OnCollisionEnter(hip);
    EXPECT_TRUE(second->counted());
    EXPECT_EQ(EndPlatte::platte.get(), second);
}

TEST_F(EndPlatteTest, Decided_NoOtherPlatformReactsAndSteeringStops) {
    SA::Hide::isGame = true;
    EndPlatte* final = Platform({0, 0, 50});
    EndPlatte* other = Platform({3, 0, 60}, 2);
    EndEnemy* e = Flying({0, -3.0f, 6.0f});
    Collision hip = HipContact(*e);
    final->OnCollisionEnter(hip);
    final->OnCollisionExit(hip);
    ASSERT_EQ(EndPlatte::platte.get(), final);

    e->preVel = {0, -15.0f, 6.0f};
    Vec3 before = e->hip->velocity();
    other->OnCollisionEnter(hip);
    EXPECT_FALSE(other->counted());
    EXPECT_EQ(e->hip->velocity().y, before.y);  // no bounce
    EXPECT_EQ(RunRecord::levels.size(), 1u);

    // The level has ended and canMove is off: a drag moves nothing sideways any more.
    SA::Hide::isGame = true;
    Vec3 preVel = e->preVel;
    Drag(120.0f, 20, [&] { EXPECT_LT(std::fabs(e->hip->velocity().x), 20.0f); });
    EXPECT_EQ(e->preVel.x, preVel.x);
    EXPECT_EQ(e->steering(), 0.0f);
}

TEST_F(EndPlatteTest, Physics_AFallingEnemyBouncesOffARealPlatform) {
    SA::Hide::isGame = true;
    Floor();
    EndPlatte* far = Platform({0, 0, 0});
    // From 12 units up it comes down faster than 9 per second: a bounce.
    EndEnemy* e = Enemy({0, 12, -0.5f});
    e->ragdoll->Ragdoll(true);
    e->ragdoll->Velocity({0, 0, 0.5f});
    float topSpeed = 0.0f;
    for (int i = 0; i < 180 && !far->counted(); ++i) {
        Step();
        topSpeed = std::min(topSpeed, e->preVel.y);
    }
    ASSERT_TRUE(far->counted());
    EXPECT_LE(topSpeed, -9.0f);
    EXPECT_FALSE(EndPlatte::finalOnce);
    Step();
    EXPECT_GT(e->hip->velocity().y, 0.0f);  // on its way up again
}

TEST_F(EndPlatteTest, Physics_ASoftDropOntoAPlatformWins) {
    SA::Hide::isGame = true;
    Floor();
    EndPlatte* platform = Platform({0, 0, 0});
    EndEnemy* e = Enemy({0, 1.5f, -0.5f});
    e->ragdoll->Ragdoll(true);
    e->ragdoll->Velocity({0, 0, 0.5f});
    for (int i = 0; i < 180 && RunRecord::levels.empty(); ++i) Step();
    ASSERT_EQ(RunRecord::levels.size(), 1u);
    EXPECT_EQ(EndPlatte::platte.get(), platform);
    EXPECT_EQ(*endDelay, 1.0f);
}

TEST_F(EndPlatteTest, Reload_AfterAWinLeavesNoFinalPlatform) {
    SA::Hide::isGame = true;
    EndPlatte* platform = Platform({0, 0, 50});
    EndEnemy* e = Flying({0, -2.0f, 5.0f});
    Collision hip = HipContact(*e);
    platform->OnCollisionEnter(hip);
    ASSERT_TRUE(EndPlatte::finalOnce);
    ASSERT_FALSE(EndPlatte::platten.empty());

    SceneManager::RegisterScene(1, "Next", [](Scene&) { GameObject::Create("Empty"); });
    SceneManager::LoadSceneImmediate(1);
    Step();
    EXPECT_FALSE(EndPlatte::finalOnce);
    EXPECT_FALSE(EndPlatte::platte);
    EXPECT_TRUE(EndPlatte::platten.empty());
}

TEST_F(EndPlatteTest, Landing_CountsOnlyAPartMovingDownOntoThePlatform) {
    // The hip's last velocity says soft landing in every case; what differs is how the part
    // that touched was moving when the contact began.
    struct Case {
        const char* label;
        Vec3 part;
        bool lands;
    } cases[] = {{"coming down", {0, -4.0f, 6.0f}, true},
                 {"barely down", {0, -0.05f, 6.0f}, true},
                 {"sliding along", {0, 0.0f, 6.0f}, false},
                 {"rising off it", {0, 5.0f, 6.0f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        SA::Hide::isGame = true;
        EndPlatte* platform = Platform({0, 0, 50});
        EndEnemy* e = Flying({0, -2.0f, 6.0f});
        Collision touch = HipContact(*e, c.part);
        platform->OnCollisionEnter(touch);
        EXPECT_EQ(platform->counted(), c.lands);
        EXPECT_EQ(EndPlatte::finalOnce, c.lands);
        EXPECT_EQ(EndPlatte::platten.size(), c.lands ? 1u : 0u);
        EXPECT_EQ(e->canMove, !c.lands);
        // A part that did not land leaves the platform free for a later landing.
        if (!c.lands) {
            platform->OnCollisionExit(touch);
            Collision down = HipContact(*e);
            platform->OnCollisionEnter(down);
            EXPECT_TRUE(platform->counted());
        }
    }
}

TEST_F(EndPlatteTest, Touching_APlatformStaysTouchedUntilTheLastPartLeaves) {
    SA::Hide::isGame = true;
    EndPlatte* first = Platform({0, 0, 50});
    EndPlatte* second = Platform({3, 0, 55}, 1);
    EndEnemy* e = Flying({0, -12.0f, 8.0f});
    Collision hip = HipContact(*e);
    Collision leg = HipContact(*e, {0, -10.0f, 8.0f});
    leg.gameObject = e->ragdoll->bodies().back()->gameObject();
    first->OnCollisionEnter(hip);  // bounces
    first->OnCollisionEnter(leg);  // a second part on the same platform
    ASSERT_EQ(EndPlatte::platten.size(), 1u);

    // The hip leaves first; the leg still lies on it, so the next platform does not count.
    first->OnCollisionExit(hip);
    EXPECT_EQ(EndPlatte::platten.size(), 1u);
    e->preVel = {0, -2.0f, 5.0f};
    second->OnCollisionEnter(hip);
    EXPECT_FALSE(second->counted());
    second->OnCollisionExit(hip);

    first->OnCollisionExit(leg);
    EXPECT_TRUE(EndPlatte::platten.empty());
    second->OnCollisionEnter(hip);
    EXPECT_TRUE(second->counted());
    EXPECT_EQ(EndPlatte::platte.get(), second);
}
