/*
 * Checks jointed bodies from construction to rest: a ragdoll is built under a root object, the
 * world is stepped, and the tests read back body state, contact messages and joint anchors. The
 * falling case uses two records of the same landing, the strings in the fixture's log and the
 * velocities kept by a probe on each body. Those records depend on listeners and probes being
 * attached before the first step. The other cases hang a body from a hinge with no second body and
 * disable a Rigidbody under its collider.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Bounds.h"
#include "tests/engine/PhysicsTestSupport.h"
#include "tests/support/SceneFixture.h"

using engine::Bounds;
using engine::BoxCollider;
using engine::Collision;
using engine::Component;
using engine::GameObject;
using engine::HingeJoint;
using engine::Joint;
using engine::Log;
using engine::PhysicsWorld;
using engine::RagdollBuilder;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vec3;

namespace {
// Keeps the body's velocity from every physics step, and what it was when the floor was hit.
class ImpactProbe : public Component {
public:
    Vec3 lastStepVelocity{};
    Vec3 velocityBeforeImpact{};
    Vec3 impactRelativeVelocity{};
    bool hit = false;
    // The component is dereferenced unchecked, so a probe must sit on an object that has a
    // Rigidbody.
    void FixedUpdate() override { lastStepVelocity = gameObject()->GetComponent<Rigidbody>()->velocity(); }
    void OnCollisionEnter(Collision& c) override {
        // The first contact with the object named "Floor" is kept. Later bounces and contacts
        // between limbs must not overwrite the landing speed.
        if (hit || c.gameObject->name != "Floor") return;
        hit = true;
        // Takes the value saved by FixedUpdate instead of asking the body now, because the contact
        // response changes the velocity being measured.
        velocityBeforeImpact = lastStepVelocity;
        impactRelativeVelocity = c.relativeVelocity;
    }
};

class PhysicsRagdollTest : public SceneFixture {
protected:
    std::vector<std::string> log;
    // Height and total mass stay at the Settings defaults; the checks for 70 units of mass and a
    // height of 1.8 rest on that.
    RagdollBuilder::Result MakeEnemy(Vec3 at, bool kinematic) {
        GameObject* root = Create("Enemy");
        root->transform()->SetPosition(at);
        RagdollBuilder::Settings s;
        s.tag = "EnemyEnd";
        s.startKinematic = kinematic;
        return RagdollBuilder::Build(root, s);
    }
    // An empty result counts as asleep, so a ragdoll that failed to build would end a wait at
    // once.
    bool AllAsleep(const RagdollBuilder::Result& r) {
        for (Rigidbody* rb : r.bodies)
            if (!rb->IsSleeping()) return false;
        return true;
    }
};
}  // namespace

TEST_F(PhysicsRagdollTest, Builder_MakesTwelveTaggedBodiesJoinedByElevenJoints) {
    auto r = MakeEnemy({0, 0, 0}, true);
    ASSERT_EQ(r.bodies.size(), 12u);
    EXPECT_EQ(r.hips, r.bodies[0]);
    float mass = 0;
    for (Rigidbody* rb : r.bodies) {
        EXPECT_EQ(rb->gameObject()->tag, "EnemyEnd");
        EXPECT_TRUE(rb->isKinematic());
        EXPECT_EQ(rb->transform()->parent()->gameObject()->name, "Enemy") << "parts are flat under the root";
        EXPECT_EQ(rb->attachedColliders().size(), 1u);
        mass += rb->mass();
    }
    EXPECT_NEAR(mass, 70.0f, 0.01f);
    Step();
    // Twelve parts joined into one tree need 12 - 1 = 11 joints.
    EXPECT_EQ(PhysicsWorld::Instance().jointCount(), 11);
    // Reads the head by its place in the builder's order, as index 0 is the hips and 9 the left
    // shin. The crown is expected at 1.8 * 0.975 = 1.755.
    Bounds head = r.bodies[3]->attachedColliders()[0]->bounds();
    EXPECT_NEAR(head.max().y, 1.8f * 0.975f, 0.01f) << "the crown is near the given height";
}

TEST_F(PhysicsRagdollTest, Builder_RefusesBadSettings) {
    RagdollBuilder::Settings s;
    s.height = 0;
    EXPECT_TRUE(RagdollBuilder::Build(Create("A"), s).bodies.empty());
    EXPECT_TRUE(Log::Contains("RagdollBuilder on A: height and totalMass must be positive"));
    EXPECT_TRUE(RagdollBuilder::Build(nullptr, {}).bodies.empty());
}

TEST_F(PhysicsRagdollTest, KinematicRagdoll_HoldsItsPoseUntilLetGo) {
    auto r = MakeEnemy({0, 3, 0}, true);
    Vec3 start = r.hips->position();
    StepSeconds(0.5);
    EXPECT_EQ(r.hips->position(), start);
    for (Rigidbody* rb : r.bodies) rb->SetIsKinematic(false);
    StepSeconds(0.5);
    // Half a second of free fall covers about 1.2 units, so 0.9 leaves room for the joints pulling
    // on the hips. There is no floor here to stop it.
    EXPECT_LT(r.hips->position().y, start.y - 0.9f) << "falls once dynamic";
}

TEST_F(PhysicsRagdollTest, FallingRagdoll_HitsTheFloorComesToRestAndLeavesAgain) {
    BoxCollider* floor = MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto r = MakeEnemy({0, 2, 0}, false);
    std::vector<ImpactProbe*> probes;
    std::vector<Vec3> connectedLocal;
    std::vector<Joint*> joints;
    for (Rigidbody* rb : r.bodies) {
        Listen(rb->gameObject(), log);
        probes.push_back(rb->gameObject()->AddComponent<ImpactProbe>());
        if (auto* j = rb->gameObject()->GetComponent<Joint>()) {
            joints.push_back(j);
            // Stores each anchor in the connected body's local space before the first step.
            // Turning it back to world space after the fall shows how far the two sides of the
            // joint have drifted apart.
            connectedLocal.push_back(j->connectedBody->transform()->InverseTransformPoint(j->worldAnchor()));
        }
    }
    Listen(floor->gameObject(), log);

    int frames = 0;
    // The cap of 900 frames, 15 seconds at 60 per second, turns a ragdoll that keeps jittering
    // into a failed check instead of an endless loop.
    while (!AllAsleep(r) && frames < 900) {
        Step();
        ++frames;
    }
    EXPECT_LT(frames, 900) << "the ragdoll comes to rest and sleeps";
    int touching = 0;
    for (size_t i = 0; i < r.bodies.size(); ++i) {
        const std::string& part = r.bodies[i]->name();
        if (CountOf(log, part + ":collision-enter:Floor") == 0) continue;
        ++touching;
        // Both sides of a contact must hear of it equally often, including when a part bounces and
        // lands again.
        EXPECT_EQ(CountOf(log, "Floor:collision-enter:" + part), CountOf(log, part + ":collision-enter:Floor"));
        if (i == 9) {
            // The shin lands first, at the speed of a two-metre drop, about 6.3 m/s; the step
            // before the contact still shows it, and so does the contact itself.
            EXPECT_LT(probes[i]->velocityBeforeImpact.y, -5.5f) << part;
            // The relative velocity has the opposite sign to the body's own: falling at -6 reads
            // as about +6.
            EXPECT_NEAR(probes[i]->impactRelativeVelocity.y, -probes[i]->velocityBeforeImpact.y, 0.2f)
                << part << ": the floor comes up at the body";
        }
    }
    EXPECT_GE(touching, 4) << "a body lying down touches the floor with several parts";
    ASSERT_TRUE(probes[9]->hit) << "the left shin reaches the floor";
    for (size_t i = 0; i < joints.size(); ++i) {
        Vec3 other = joints[i]->connectedBody->transform()->TransformPoint(connectedLocal[i]);
        EXPECT_LT(Vec3::Distance(joints[i]->worldAnchor(), other), 0.05f) << joints[i]->name() << " holds together";
    }
    EXPECT_LT(r.hips->position().y, 0.4f);

    // Thrown up again, every part that was on the floor leaves it once.
    for (Rigidbody* rb : r.bodies) rb->SetVelocity({0, 6, 0});
    // A quarter of a second at 6 units per second, less gravity, lifts the parts by roughly 1.2
    // units, enough to end the floor contacts. Parts that stayed off the floor pass with zero
    // enters and zero exits.
    Step(15);
    for (Rigidbody* rb : r.bodies) {
        const std::string& part = rb->name();
        EXPECT_EQ(CountOf(log, part + ":collision-exit:Floor"), CountOf(log, part + ":collision-enter:Floor")) << part;
    }
}

TEST_F(PhysicsRagdollTest, HingeToTheWorld_HoldsABodyAtItsAnchorAndMissingBodyIsLogged) {
    GameObject* bob = Create("Bob");
    bob->transform()->SetPosition({1, 5, 0});
    bob->AddComponent<Rigidbody>();
    bob->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* hinge = bob->AddComponent<HingeJoint>();
    // connectedBody is left unset, which ties the hinge to the world.
    hinge->anchor = {-1, 0, 0};  // the pivot at (0, 5, 0)
    hinge->axis = {0, 0, 1};
    hinge->useLimits = false;
    GameObject* loose = Create("Loose");
    loose->AddComponent<HingeJoint>();
    float lowest = 5;
    // The bob starts level with the pivot and needs about 0.6 seconds to reach the bottom, so 90
    // frames, 1.5 seconds, include the lowest point at 5 - 1 = 4.
    for (int i = 0; i < 90; ++i) {
        Step();
        lowest = std::min(lowest, bob->transform()->position().y);
        ASSERT_NEAR(Vec3::Distance(bob->transform()->position(), {0, 5, 0}), 1.0f, 0.02f) << "swings on a one-unit arm";
    }
    EXPECT_NEAR(lowest, 4.0f, 0.02f) << "it passes right below the pivot";
    // The count is taken after 90 steps, so a warning repeated on each step would fail here.
    EXPECT_EQ(Log::Count("Joint on Loose: no Rigidbody on the same object, joint skipped"), 1u);
}

TEST_F(PhysicsRagdollTest, DisabledRigidbody_LeavesItsColliderBehindAsStatic) {
    GameObject* crate = Create("Crate");
    crate->transform()->SetPosition({0, 0, 0});
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    auto* box = crate->AddComponent<BoxCollider>();
    Step();
    rb->SetEnabled(false);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    Rigidbody* ball = MakeBall("Ball", {0, 3, 0}, 0.5f, true);
    StepSeconds(2.0);
    // The crate's top is at 0.5 and the ball's radius is 0.5, so its centre rests at 1.0.
    EXPECT_NEAR(ball->position().y, 1.0f, 0.03f) << "lands on the crate, which no longer moves";
    EXPECT_NEAR(crate->transform()->position().y, 0.0f, 1e-5f);
}
