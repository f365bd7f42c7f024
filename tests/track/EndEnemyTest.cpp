// The end enemy: the hit launches it as a ragdoll at 45 degrees, the player steers its hip
// sideways within five units of the centre line, and a flight that comes to rest wins at once.
#include <cmath>

#include "EndFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"

using engine::Animator;
using engine::Log;
using engine::Rigidbody;
using engine::Vec3;

TEST_F(EndFixture, GetHit_LaunchesEveryBodyAtFortyFiveDegreesWithRootTwoTimesTheSpeed) {
    EndEnemy* e = Enemy();
    ASSERT_NE(e, nullptr);
    RagdollScript* r = e->ragdoll.get();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->bodies().size(), 12u);
    EXPECT_FALSE(r->ragdoll);
    for (auto& b : r->bodies()) {
        EXPECT_TRUE(b->isKinematic());
        EXPECT_EQ(b->gameObject()->tag, "EnemyEnd");
    }
    Animator* a = e->gameObject()->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->enabled());

    e->GetHit(20.0f);
    EXPECT_TRUE(r->ragdoll);
    EXPECT_FALSE(a->enabled());
    for (auto& b : r->bodies()) {
        Vec3 v = b->velocity();
        EXPECT_FALSE(b->isKinematic());
        EXPECT_NEAR(v.x, 0.0f, 1e-4f);
        EXPECT_NEAR(v.y, 20.0f, 1e-4f);
        EXPECT_NEAR(v.z, 20.0f, 1e-4f);  // along the run: the enemy faced -z
        EXPECT_NEAR(v.magnitude(), 20.0f * std::sqrt(2.0f), 1e-3f);
    }
    // The flight runs faster than normal time.
    EXPECT_FLOAT_EQ(tm->targetScale(), 1.5f);
    EXPECT_FLOAT_EQ(tm->rate(), 2.0f);
}

TEST_F(EndFixture, Ragdoll_LeavesIgnoredBodiesAloneAndWakesInactiveParts) {
    EndEnemy* e = Enemy();
    RagdollScript* r = e->ragdoll.get();
    Rigidbody* head = r->bodies()[3].get();
    Rigidbody* forearm = r->bodies()[5].get();
    r->ignore.push_back(head);
    forearm->gameObject()->SetActive(false);

    r->Ragdoll(true);
    EXPECT_TRUE(forearm->gameObject()->activeSelf());
    EXPECT_FALSE(forearm->isKinematic());
    EXPECT_TRUE(head->isKinematic());
    r->Velocity({0, 5, 5});
    EXPECT_TRUE(head->isKinematic());
    EXPECT_NEAR(head->velocity().magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(forearm->velocity().y, 5.0f, 1e-4f);

    r->Ragdoll(false);
    EXPECT_TRUE(forearm->isKinematic());
    EXPECT_TRUE(e->gameObject()->GetComponent<Animator>()->enabled());
}

TEST_F(EndFixture, Steering_HardDragNeverCarriesTheHipPastFiveEitherWay) {
    // No floor: the flight goes on (and steering with it) for the whole drag.
    EndEnemy* e = Enemy();
    SA::Hide::isGame = true;
    e->GetHit(14.0f);
    float widest = 0.0f, leftmost = 0.0f;
    auto check = [&] {
        float x = e->hip->transform()->position().x;
        widest = std::max(widest, std::fabs(x));
        leftmost = std::min(leftmost, x);
        EXPECT_LE(std::fabs(x), 5.0f + 1e-4f);
    };
    // 100 pixels a frame asks for 94 units per second sideways.
    Drag(+100.0f, 50, check);
    EXPECT_GT(widest, 4.99f);  // the drag did push it to the edge
    Drag(-100.0f, 80, check);
    EXPECT_TRUE(SA::Hide::isGame);
    EXPECT_LT(leftmost, -4.99f);
}

TEST_F(EndFixture, Steering_WithoutATouchTheFlightGoesStraight) {
    Floor();
    EndEnemy* e = Enemy();
    SA::Hide::isGame = true;
    e->GetHit(14.0f);
    for (int i = 0; i < 90; ++i) {
        Step();
        EXPECT_EQ(e->preVel.x, 0.0f);
        EXPECT_EQ(e->steering(), 0.0f);
    }
    EXPECT_NEAR(e->hip->transform()->position().x, 0.0f, 0.05f);
    EXPECT_GT(e->hip->transform()->position().z, 10.0f);
}

TEST_F(EndFixture, Stop_AFlightThatSlidesToRestWinsAtOnceAndOnce) {
    Floor();
    EndEnemy* e = Enemy();
    SA::Hide::isGame = true;
    e->GetHit(4.0f);
    for (int i = 0; i < 60 * 20 && RunRecord::levels.empty(); ++i) Step();
    ASSERT_EQ(RunRecord::levels.size(), 1u);
    EXPECT_EQ(RunRecord::levels[0].outcome, "win");
    ASSERT_TRUE(endDelay.has_value());
    EXPECT_EQ(*endDelay, 0.0f);
    EXPECT_LE(e->preVel.z, EndEnemy::kStopSpeed);
    EXPECT_FLOAT_EQ(tm->targetScale(), 1.0f);
    EXPECT_FLOAT_EQ(tm->rate(), 4.0f);
    EXPECT_FALSE(EndPlatte::platte);
    StepSeconds(2.0);
    EXPECT_EQ(RunRecord::levels.size(), 1u);
    EXPECT_EQ(Log::Count("endTrue"), 1u);
}

TEST_F(EndFixture, Steering_NothingBeforeTheHitOrOutsideALevel) {
    EndEnemy* e = Enemy();
    SA::Hide::isGame = true;
    Drag(50.0f, 10, [] {});
    EXPECT_EQ(e->steering(), 0.0f);  // standing: no steering read
    SA::Hide::isGame = false;
    e->GetHit(10.0f);
    Drag(50.0f, 10, [&] { EXPECT_EQ(e->preVel.x, 0.0f); });
    EXPECT_TRUE(RunRecord::levels.empty());
}
