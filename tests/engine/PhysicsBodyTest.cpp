/*
 * Drives rigid bodies through the physics world in steps of 1/60 s and compares the outcome with
 * values worked out by hand. A test builds its objects through the fixture's helpers or
 * MakeChunks, sets modes, velocities or forces, steps, and then reads back position, velocity,
 * transform or sleep state. Order carries the meaning: a force or a moved transform is set before
 * the step that should act on it, and its effect is read after that step. Tolerances leave room
 * for stepwise integration, which does not match the closed formulas exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/PhysicsTestSupport.h"
#include "tests/support/SceneFixture.h"

using engine::BoxCollider;
using engine::Destroy;
using engine::GameObject;
using engine::Log;
using engine::Physics;
using engine::PhysicsWorld;
using engine::Quat;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::SphereCollider;
using engine::Vec3;

namespace {
// The log outlives the scene: objects still report exits when the fixture tears down.
class PhysicsBodyTest : public SceneFixture {
protected:
    // A member rather than a local of a test: GoogleTest calls TearDown before it destroys the
    // fixture, so lines written during teardown still have a vector to go to.
    std::vector<std::string> log;
};

// Eight debris chunks around a centre, kinematic until the blast, the way a floor holds them.
std::vector<Rigidbody*> MakeChunks(Vec3 centre, float spread) {
    std::vector<Rigidbody*> out;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs of x, y and z, which yields the corners of a
        // cube. For i = 5 (binary 101) the offset is (+spread, -spread, +spread); chunk 0 is the
        // corner with three negative signs.
        Vec3 off{(i & 1) ? spread : -spread, (i & 2) ? spread : -spread, (i & 4) ? spread : -spread};
        GameObject* go = GameObject::Create("Chunk" + std::to_string(i));
        go->transform()->SetPosition(centre + off);
        auto* rb = go->AddComponent<Rigidbody>();
        // Callers must switch this off before a chunk can be thrown or fall, and must turn gravity
        // on themselves where they want it.
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
        // Neighbouring centres lie 2 * spread apart, so a side of 0.3 leaves a gap while spread
        // exceeds 0.15. The tightest caller passes 0.25 and gets a gap of 0.2, so no chunk starts
        // out pressed against another.
        go->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        out.push_back(rb);
    }
    return out;
}
}  // namespace

TEST_F(PhysicsBodyTest, GravityPullsADynamicBodyAndStopsAtTheFloor) {
    MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* ball = MakeBall("Ball", {0, 10, 0}, 0.5f, true);
    Step(30);  // half a second
    // Free fall for 0.5 s gives 10 - 1.226 = 8.774. An integrator that updates velocity before
    // position falls about 0.04 further in 30 steps, which the tolerance of 0.1 absorbs.
    EXPECT_NEAR(ball->position().y, 10.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(ball->velocity().y, -9.81f * 0.5f, 0.1f);
    EXPECT_NEAR(ball->transform()->position().y, ball->position().y, 1e-5f) << "the transform is written back";
    StepSeconds(3);
    // The floor is 1 thick and centred at -0.5, so its top is y = 0 and a ball of radius 0.5 rests
    // with its centre at 0.5. The 9.5 units of fall take about 1.4 s, well inside the 3.5 s
    // stepped in total.
    EXPECT_NEAR(ball->position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsBodyTest, SwitchingKinematicOffAndSettingAVelocity_LaunchesTheBody) {
    Rigidbody* rb = MakeBall("Enemy", {0, 1, 0}, 0.5f, true);
    rb->SetIsKinematic(true);
    Step(30);
    EXPECT_NEAR(rb->position().y, 1.0f, 1e-5f) << "kinematic: gravity does not move it";
    rb->SetIsKinematic(false);
    rb->SetVelocity({0, 6, 6});
    Step(30);
    // Half a second of flight from (0, 1, 0) at (0, 6, 6).
    EXPECT_NEAR(rb->position().z, 3.0f, 0.05f);
    // 6 * 0.5 = 3 units of climb less 1.226 of fall puts the ball at about y = 2.774, still rising
    // at about 1.095.
    EXPECT_NEAR(rb->position().y, 1.0f + 3.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(rb->velocity().y, 6.0f - 9.81f * 0.5f, 0.1f);

    // Held again in mid-flight, it stays where the flight left it rather than where it was
    // last held, and pushes off from there when let go once more.
    Vec3 heldAt = rb->position();
    rb->SetIsKinematic(true);
    Step(10);
    EXPECT_NEAR((rb->position() - heldAt).magnitude(), 0.0f, 1e-4f);
    rb->SetIsKinematic(false);
    rb->SetVelocity({0, 0, 6});
    Step(30);
    // Half a second at 6 adds 3 units to the held position. Height is not compared here, since
    // gravity is still on and pulls the ball down meanwhile.
    EXPECT_NEAR(rb->position().z, heldAt.z + 3.0f, 0.05f);
}

TEST_F(PhysicsBodyTest, ExplosionForce_PushesChunksAwayFromItsCentre) {
    const Vec3 centre{0, 2, 0};
    auto chunks = MakeChunks(centre, 0.4f);
    // One more chunk well outside the blast radius.
    GameObject* far = GameObject::Create("Far");
    // The near face of this chunk is 4.85 from the centre and the blast radius is 3. It is dynamic
    // from the start and free of gravity, so any speed it shows could come from nothing but the
    // blast.
    far->transform()->SetPosition(centre + Vec3{5, 0, 0});
    auto* farRb = far->AddComponent<Rigidbody>();
    farRb->SetUseGravity(false);
    far->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    // Runs while the chunks are still kinematic, so they are at their cube corners when the blast
    // is applied.
    Step();
    for (Rigidbody* rb : chunks) {
        rb->SetIsKinematic(false);
        rb->AddExplosionForce(40.0f, centre, 3.0f, 0.0f);
    }
    farRb->AddExplosionForce(40.0f, centre, 3.0f, 0.0f);
    Step();
    for (Rigidbody* rb : chunks) {
        SCOPED_TRACE(rb->name());
        Vec3 away = (rb->position() - centre).normalized();
        Vec3 v = rb->velocity();
        EXPECT_GT(Vec3::Dot(v.normalized(), away), 0.95f) << "moves straight away from the centre";
        // A continuous force acts for one step: dv = F (1 - d/r) dt / m.
        float d = Vec3::Distance(rb->gameObject()->GetComponent<BoxCollider>()->ClosestPoint(centre), centre);
        // A chunk centre is off by 0.4 on each axis and its half side is 0.15, so the nearest
        // corner is off by 0.25 and d is about 0.433. That gives 40 * (1 - 0.144) / 60, or about
        // 0.57. The chunk has moved less than 0.01 by the time d is measured, far too little to
        // matter against 0.05.
        EXPECT_NEAR(v.magnitude(), 40.0f * (1.0f - d / 3.0f) / 60.0f, 0.05f);
    }
    EXPECT_EQ(farRb->velocity(), Vec3::zero()) << "beyond the radius nothing happens";
}

TEST_F(PhysicsBodyTest, ExplosionUpwardsModifier_LiftsWhatLiesBeside) {
    auto chunks = MakeChunks({0, 0, 0}, 0.5f);
    Step();
    Rigidbody* side = chunks[0];  // at (-0.5, -0.5, -0.5): below the centre
    side->SetIsKinematic(false);
    // The last argument lowers the point the force pushes from by 1, to y = -1, which is below
    // this chunk at y = -0.5. With 0 there, as in the test above, the push would point down and
    // the check on the velocity's sign would fail.
    side->AddExplosionForce(50.0f, {0, 0, 0}, 3.0f, 1.0f);
    Step();
    EXPECT_GT(side->velocity().y, 0.0f) << "the lowered centre throws even a lower chunk upward";
}

TEST_F(PhysicsBodyTest, CodeMovesADynamicBody_TeleportsAndKeepsItsVelocity) {
    Rigidbody* rb = MakeBall("Runner", {0, 0, 0});
    rb->SetVelocity({2, 0, 0});
    Step(10);
    // The current x is written back unchanged, so the move is a jump in z alone and the sideways
    // travel so far is kept.
    rb->transform()->SetPosition({rb->transform()->position().x, 0, 5});  // the track follower's move
    Step();
    EXPECT_NEAR(rb->position().z, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f) << "physics keeps owning the sideways motion";
    // Ten steps before the jump and one after it, each 2/60 long, make 0.367. Losing the step that
    // takes in the jump would leave x at 0.333, outside the tolerance.
    EXPECT_NEAR(rb->position().x, 11 * 2.0f / 60.0f, 1e-3f);
}

TEST_F(PhysicsBodyTest, SameValueWrittenEveryFrame_DoesNotHoldABodyInPlace) {
    // A parent whose code rewrites the same local position every frame, as the building floors do.
    GameObject* floorSlot = Create("Floor");
    Rigidbody* chunk = MakeBall("Chunk", {0, 5, 0}, 0.2f, true);
    chunk->transform()->SetParent(floorSlot->transform());
    for (int i = 0; i < 30; ++i) {
        floorSlot->transform()->SetLocalPosition({0, 0, 0});
        Step();
    }
    // Half a second of free fall takes the chunk from 5 to about 3.77. If the parent's rewrites
    // were taken for a move of the chunk, it would be put back again and again and stay near 5.
    EXPECT_LT(chunk->position().y, 4.0f) << "the chunk falls although its parent's transform changes";
}

TEST_F(PhysicsBodyTest, KinematicBodyMovedByCode_PushesADynamicOne) {
    MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* pusher = Create("Pusher");
    pusher->transform()->SetPosition({0, 0.5f, 0});
    auto* kin = pusher->AddComponent<Rigidbody>();
    kin->SetIsKinematic(true);
    pusher->AddComponent<BoxCollider>();
    Rigidbody* crate = MakeBall("Crate", {0, 0.5f, 1.5f}, 0.5f, true);
    for (int i = 1; i <= 60; ++i) {
        // 0.05 per step is a speed of 3 units per second. The box's front face starts at z = 0.5
        // and the ball's back at 1.0, so they meet after about ten steps, and the last pass (i =
        // 60) leaves the box at exactly 3.
        pusher->transform()->SetPosition({0, 0.5f, i * 0.05f});
        Step();
    }
    // The box front ends at 3.5, and a ball of radius 0.5 touching it has its centre at 4.0; the
    // limit of 3.9 allows for a little overlap.
    EXPECT_GT(crate->position().z, 3.0f + 0.9f) << "pushed ahead of the kinematic box";
    EXPECT_NEAR(pusher->transform()->position().z, 3.0f, 1e-5f) << "the kinematic body stays where code put it";
}

TEST_F(PhysicsBodyTest, MovePositionOnAKinematicBody_ArrivesAndCarriesItsVelocity) {
    GameObject* go = Create("Platform");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    go->AddComponent<BoxCollider>();
    // Steps once at the starting place, so the travel in the next step is just the one unit asked
    // for.
    Step();
    rb->MovePosition({0, 0, 1});
    Step();
    EXPECT_NEAR(go->transform()->position().z, 1.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity().z, 60.0f, 0.5f) << "one unit in one step of 1/60 s";
}

TEST_F(PhysicsBodyTest, Constraints_FreezeTheChosenAxes) {
    Rigidbody* rb = MakeBall("Runner", {0, 0, 0}, 0.5f, true);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->SetVelocity({1, 0, 0});
    rb->SetAngularVelocity({0, 3, 0});
    Step(60);
    EXPECT_NEAR(rb->position().y, 0.0f, 1e-5f) << "gravity cannot move a frozen axis";
    EXPECT_NEAR(rb->position().x, 1.0f, 0.02f);
    // Left free, a spin of 3 radians per second would have turned the ball well away from identity
    // within this second.
    EXPECT_TRUE(rb->rotation() == Quat::identity());
}

TEST_F(PhysicsBodyTest, Drag_SlowsABodyLikeAirResistance) {
    Rigidbody* rb = MakeBall("Ball", {0, 0, 0});
    rb->SetDrag(2.0f);
    rb->SetVelocity({10, 0, 0});
    Step(60);
    // v / (1 + drag dt) per step, sixty times.
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f / 60.0f), 60.0f), 0.05f);
}

TEST_F(PhysicsBodyTest, CompoundBody_ChildCollidersMoveWithItAndShiftItsCentreOfMass) {
    GameObject* go = Create("Dumbbell");
    go->transform()->SetPosition({0, 5, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    auto* a = go->AddComponent<SphereCollider>();
    a->SetRadius(0.5f);
    GameObject* child = Create("Weight", go->transform());
    child->transform()->SetLocalPosition({2, 0, 0});
    auto* b = child->AddComponent<SphereCollider>();
    b->SetRadius(0.5f);
    Step();
    EXPECT_EQ(b->attachedRigidbody(), rb);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.0f, 1e-4f) << "two equal spheres: the centre lies between them";
    rb->SetVelocity({0, 0, 3});
    Step(20);
    // 20 steps at 3 units per second cover 1 unit. The body has no spin, so the offset child
    // travels the same distance and its x stays at 2.
    EXPECT_NEAR(child->transform()->position().z, 1.0f, 1e-3f) << "the child is carried along";
    EXPECT_NEAR(child->transform()->position().x, 2.0f, 1e-3f);
}

TEST_F(PhysicsBodyTest, SettledDebris_FallsAsleepAndWakesWhenHit) {
    MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto chunks = MakeChunks({0, 1.5f, 0}, 0.3f);
    for (Rigidbody* rb : chunks) {
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
    }
    StepSeconds(6.0);
    EXPECT_EQ(PhysicsWorld::Instance().awakeBodyCount(), 0);
    for (Rigidbody* rb : chunks) EXPECT_TRUE(rb->IsSleeping()) << rb->name();
    // The version serves as a write counter: if it is unchanged after ten more steps, nothing
    // wrote the transform, not even with an equal value.
    uint64_t before = chunks[0]->transform()->version();
    Step(10);
    EXPECT_EQ(chunks[0]->transform()->version(), before) << "a sleeping body leaves its transform alone";

    Rigidbody* ball = MakeBall("Ball", chunks[0]->position() + Vec3{0, 3, 0}, 0.3f, true);
    bool woke = false;
    // The ball's surface starts 3 - 0.3 - 0.15 = 2.55 above the chunk's top and needs about 0.72
    // s, some 43 steps, to fall that far, so 60 steps are enough.
    for (int i = 0; i < 60 && !woke; ++i) {
        Step();
        woke = !chunks[0]->IsSleeping();
    }
    EXPECT_TRUE(woke) << "the falling ball wakes the chunk it lands on";
    (void)ball;
}

TEST_F(PhysicsBodyTest, SameInputsTwice_GiveIdenticalResults) {
    // Builds the scene, blasts it, records the final poses and then empties the world, so that the
    // second call starts from the same state as the first. Anything left over from the first run
    // could change the second and break the exact comparison.
    auto run = [this] {
        MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
        auto chunks = MakeChunks({0, 2, 0}, 0.25f);
        for (Rigidbody* rb : chunks) {
            rb->SetIsKinematic(false);
            rb->SetUseGravity(true);
            rb->AddExplosionForce(300.0f, {0.05f, 1.8f, 0.02f}, 3.0f, 1.0f);
        }
        StepSeconds(2.0);
        std::vector<float> out;
        for (Rigidbody* rb : chunks) {
            Vec3 p = rb->position();
            Quat q = rb->rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        // The objects go first, a step follows, and the world is reset last, before the next run
        // makes its own.
        for (auto* go : scene().GetRootGameObjects()) Destroy(go);
        Step();
        PhysicsWorld::Instance().Reset();
        return out;
    };
    std::vector<float> first = run();
    std::vector<float> second = run();
    // Eight chunks with three position and four rotation numbers each.
    ASSERT_EQ(first.size(), 56u);
    EXPECT_EQ(first, second) << "bit for bit";
    // Chunk 0 starts at x = -0.25. Without this check, two runs in which nothing moved would also
    // agree.
    EXPECT_GT(std::fabs(first[0] - (-0.25f)), 0.01f) << "the chunks did move";
}

TEST_F(PhysicsBodyTest, BadValues_AreRefusedWithALogLine) {
    Rigidbody* rb = MakeBall("Ball", {0, 0, 0});
    rb->SetMass(-1.0f);
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
    EXPECT_TRUE(Log::Contains("Rigidbody on Ball: mass must be positive"));
    rb->SetVelocity({NAN, 0, 0});
    EXPECT_TRUE(rb->velocity().IsFinite());
    // A NaN that had slipped into the body's state would spread to its position in this step.
    Step();
    EXPECT_TRUE(rb->position().IsFinite());
}

TEST_F(PhysicsBodyTest, GravityChange_ReachesBodiesAtTheNextStep) {
    Rigidbody* rb = MakeBall("Ball", {0, 0, 0}, 0.5f, true);
    Physics::gravity = {0, 0, 5};
    Step(60);
    EXPECT_NEAR(rb->velocity().z, 5.0f, 0.1f);
    // The ball was made under the old gravity, so a y speed of zero shows that the earlier value
    // did not act in any of the 60 steps.
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, ShrinkingChunk_SettlesLowerAndEndsOnTheFloor) {
    MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* go = Create("Chunk");
    go->transform()->SetPosition({0, 0.5f, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    go->AddComponent<BoxCollider>();
    Listen(go, log);
    StepSeconds(0.5);
    ASSERT_EQ(log, (std::vector<std::string>{"Chunk:collision-enter:Floor"}));
    for (int i = 1; i <= 30; ++i) {
        // Goes evenly from 0.983 at i = 1 through 0.75 at i = 15 to 0.5. The half height shrinks
        // by 0.0083 per step, while a fall from rest covers only about 0.003 in its first step,
        // which is why the chunk can lose the floor.
        float s = 1.0f - 0.5f * i / 30.0f;
        go->transform()->SetLocalScale({s, s, s});
        Step();
    }
    StepSeconds(1.0);
    EXPECT_NEAR(rb->position().y, 0.25f, 0.02f) << "the half-size chunk rests on the floor";
    EXPECT_NEAR(go->GetComponent<BoxCollider>()->bounds().extents.x, 0.25f, 1e-4f);
    // Shrinking faster than it falls, it briefly leaves the floor; it ends touching it.
    EXPECT_EQ(CountOf(log, "Chunk:collision-enter:Floor") - CountOf(log, "Chunk:collision-exit:Floor"), 1);
    EXPECT_EQ(log.back(), "Chunk:collision-enter:Floor");
}

TEST_F(PhysicsBodyTest, ShrinkingChunksSideBySide_AllLetGoOfTheirOldContacts) {
    // A row of touching chunks, all shrinking in the same steps: each has pairs with the floor
    // and with its neighbours, and every one must let go of what the old surface touched.
    MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 10});
    std::vector<GameObject*> row;
    for (int i = 0; i < 5; ++i) {
        GameObject* go = Create("Chunk" + std::to_string(i));
        // Centres at -2, -1, 0, 1 and 2 with unit boxes: neighbours share a face until the
        // shrinking opens gaps between them.
        go->transform()->SetPosition({-2.0f + 1.0f * static_cast<float>(i), 0.5f, 0});
        go->AddComponent<Rigidbody>();
        go->AddComponent<BoxCollider>();
        row.push_back(go);
    }
    StepSeconds(0.5);
    for (int i = 1; i <= 30; ++i) {
        float s = 1.0f - 0.5f * static_cast<float>(i) / 30.0f;
        for (GameObject* go : row) go->transform()->SetLocalScale({s, s, s});
        Step();
    }
    StepSeconds(1.0);
    for (GameObject* go : row) {
        SCOPED_TRACE(go->name);
        EXPECT_NEAR(go->transform()->position().y, 0.25f, 0.02f) << "the half-size chunk rests on the floor";
        EXPECT_NEAR(go->GetComponent<BoxCollider>()->bounds().extents.x, 0.25f, 1e-4f);
    }
}

TEST_F(PhysicsBodyTest, RestingObjectsAddedInARow_KeepTheirTreeShallow) {
    // A long level's scenery settles in track order, a row that would file itself into a
    // one-sided tree; the world keeps that tree about log2 of its size deep.
    const int n = 1000;
    for (int i = 0; i < n; ++i) MakeBox("Post" + std::to_string(i), {0, 0, 3.0f * i}, {1, 1, 1});
    Rigidbody* ball = MakeBall("Ball", {0, 3, 0}, 0.5f, true);
    Step(10);
    // log2 of 1000 is just under 10, so the limit is 22 levels; a one-sided tree would run to
    // hundreds.
    EXPECT_LE(PhysicsWorld::Instance().staticTreeDepth(), 2 * 10 + 2);
    EXPECT_GT(PhysicsWorld::Instance().staticTreeDepth(), 0);
    // More scenery later is filed in balance too.
    for (int i = 0; i < 100; ++i) MakeBox("Late" + std::to_string(i), {5, 0, 3.0f * i}, {1, 1, 1});
    Step(10);
    // 1100 posts need 11 when log2 is rounded up, which moves the limit to 24.
    EXPECT_LE(PhysicsWorld::Instance().staticTreeDepth(), 2 * 11 + 2);
    EXPECT_LT(ball->position().y, 3.0f);
}
