#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Bounds.h"
#include "tests/engine/PhysicsTestSupport.h"
#include "tests/support/SceneFixture.h"

using engine::Bounds;
using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::GameObject;
using engine::Object;
using engine::Physics;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Transform;
using engine::Vec3;

namespace {
class PhysicsQueryTest : public SceneFixture {};
}  // namespace

TEST_F(PhysicsQueryTest, Raycast_FindsTheNearestColliderOnTheAskedLayers) {
    BoxCollider* floor = MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    BoxCollider* shelf = MakeBox("Shelf", {0, 2, 0}, {2, 0.2f, 2});
    // The layer changes after the collider exists, so the mask has to be compared with the
    // object's present layer. Otherwise the masked query below would stop at the shelf instead of
    // the floor.
    shelf->gameObject()->layer = 5;
    BoxCollider* zone = MakeBox("Zone", {0, 4, 0}, {2, 0.2f, 2}, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, zone) << "triggers are hit unless asked not to";
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f, Physics::kAllLayers, false));
    EXPECT_EQ(hit.collider, shelf);
    // The shelf is centred at y = 2 and 0.2 thick, so its top is at 2.1 and a ray from 10 travels
    // 7.9 to reach it.
    EXPECT_NEAR(hit.distance, 10.0f - 2.1f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 2.1f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f, ~(1u << 5), false));
    EXPECT_EQ(hit.collider, floor);
    // A reach of 5 from y = 10 ends at y = 5, above even the zone's top at 4.1.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 5.0f, Physics::kAllLayers, false)) << "out of reach";
}

TEST_F(PhysicsQueryTest, Raycast_SeesAMovedBodyAndNamesTheCompoundPart) {
    GameObject* go = Create("Body");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    go->AddComponent<SphereCollider>();
    // The arm has a collider but no Rigidbody, so its box counts as part of the parent's body. A
    // hit names the arm's box as collider, yet the parent's body and transform.
    GameObject* arm = Create("Arm", go->transform());
    arm->transform()->SetLocalPosition({3, 0, 0});
    auto* armBox = arm->AddComponent<BoxCollider>();
    Step();
    go->transform()->SetPosition({0, 0, 10});  // moved by code, no step since
    RaycastHit hit;
    // The arm is now at (3, 0, 10), right under this ray. At the pose it had during the step, (3,
    // 0, 0), the ray would miss it, so a hit shows that the query took in the new transform.
    ASSERT_TRUE(Physics::Raycast({3, 5, 10}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, armBox);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, go->transform());
}

TEST_F(PhysicsQueryTest, OverlapSphere_ReturnsTouchingCollidersInCreationOrder) {
    // Half a unit of box on a centre at 1.4 puts the near face at 0.9, just inside the radius of
    // 1. A mirrors this at -0.9, while Far begins at 4.5.
    BoxCollider* b = MakeBox("B", {1.4f, 0, 0}, {1, 1, 1});
    BoxCollider* a = MakeBox("A", {-1.4f, 0, 0}, {1, 1, 1}, true);
    MakeBox("Far", {5, 0, 0}, {1, 1, 1});
    auto hits = Physics::OverlapSphere({0, 0, 0}, 1.0f);
    // B was made first, so it leads although A comes first by name and by x. The comparison
    // depends on that order.
    EXPECT_EQ(hits, (std::vector<Collider*>{b, a}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, Physics::kAllLayers, false), (std::vector<Collider*>{b}));
}

TEST_F(PhysicsQueryTest, ClosestPointAndBounds_FollowRotationScaleAndCentre) {
    struct Case {
        const char* label;
        Collider* (*make)(GameObject*);
        Vec3 query, closest, boundsMin, boundsMax;
    };
    // Each object sits at (10, 0, 0), turned 90 degrees about y and scaled (2, 1, 1): its local
    // x runs along world -z and is twice as long.
    const Case cases[] = {
        {"box",
         [](GameObject* g) -> Collider* {
             // Local x, 1 long and scaled by 2, covers z from -1 to 1; local z, 4 long, covers x
             // from 8 to 12. The centre lifts the box to y from 0 to 2.
             auto* c = g->AddComponent<BoxCollider>();
             c->SetSize({1, 2, 4});
             c->SetCenter({0, 1, 0});
             return c;
         },
         {10, 1, 10},
         {10, 1, 1},
         {8, 0, -1},
         {12, 2, 1}},
        {"sphere",
         [](GameObject* g) -> Collider* {
             // A sphere stays round under uneven scale: the largest factor, 2, turns the radius of
             // 0.5 into 1.
             auto* c = g->AddComponent<SphereCollider>();
             c->SetRadius(0.5f);
             return c;
         },
         {10, 5, 0},
         {10, 1, 0},
         {9, -1, -1},
         {11, 1, 1}},
        {"capsule along x",
         [](GameObject* g) -> Collider* {
             // The length follows the scale along the capsule's axis, 3 * 2 = 6, so it reaches z =
             // -3 and 3. The radius follows the other two axes and stays 0.5.
             auto* c = g->AddComponent<CapsuleCollider>();
             c->SetRadius(0.5f);
             c->SetHeight(3);
             c->SetDirection(0);
             return c;
         },
         {10, 5, -2},
         {10, 0.5f, -2},
         {9.5f, -0.5f, -3},
         {10.5f, 0.5f, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject* go = Create(c.label);
        go->transform()->SetPosition({10, 0, 0});
        go->transform()->SetEulerAngles({0, 90, 0});
        go->transform()->SetLocalScale({2, 1, 1});
        // No step runs between placing the object and reading the collider, so the answers must
        // come from the current transform. Objects of earlier cases may stay at the same spot
        // because the collider itself is asked, not the world.
        Collider* col = c.make(go);
        Vec3 p = col->ClosestPoint(c.query);
        EXPECT_NEAR(p.x, c.closest.x, 1e-4f);
        EXPECT_NEAR(p.y, c.closest.y, 1e-4f);
        EXPECT_NEAR(p.z, c.closest.z, 1e-4f);
        // The small lift matters for the box, whose bottom face passes through the object's own
        // position at y = 0.
        Vec3 inside = go->transform()->position() + Vec3{0, 0.1f, 0};
        EXPECT_EQ(col->ClosestPoint(inside), inside) << "a point inside is its own closest point";
        Bounds b = col->bounds();
        EXPECT_NEAR((b.min() - c.boundsMin).magnitude(), 0.0f, 1e-4f);
        EXPECT_NEAR((b.max() - c.boundsMax).magnitude(), 0.0f, 1e-4f);
    }
}

// The world hears about changes to a static collider instead of looking at every collider each
// step: whatever way code moves or reshapes it, the next query sees it where it now is and the
// next step starts its contacts, and a second change after that is heard too.
TEST_F(PhysicsQueryTest, StaticColliderChangedByCode_IsSeenByTheNextQueryAndStep) {
    struct Case {
        const char* label;
        // Puts the box (1 x 1 x 1 at the origin, under a holder at the origin) around x = 6.
        // The rays there pass beside the probe, which sits at x = 6.
        void (*change)(BoxCollider* box, Transform* holder, Transform* elsewhere);
    };
    const Case cases[] = {
        {"own transform moved",
         [](BoxCollider* b, Transform*, Transform*) {
             b->transform()->SetPosition({6, 0, 0});
         }},
        {"holder moved",
         [](BoxCollider*, Transform* h, Transform*) {
             h->SetPosition({6, 0, 0});
         }},
        {"holder moved after the box itself was nudged",
         [](BoxCollider* b, Transform* h, Transform*) {
             // The two offsets cancel, 0.01 - 0.01 = 0, so the box ends at the same height as in
             // the other cases. The second change must be heard although one is already waiting.
             b->transform()->SetLocalPosition({0, 0.01f, 0});
             h->SetPosition({6, -0.01f, 0});
         }},
        {"re-parented under a moved object",
         [](BoxCollider* b, Transform*, Transform* e) { b->transform()->SetParent(e, false); }},
        {"centre set",
         [](BoxCollider* b, Transform*, Transform*) {
             b->SetCenter({6, 0, 0});
         }},
        {"grown to reach",
         [](BoxCollider* b, Transform*, Transform*) {
             // Thirteen wide around x = 0 reaches 6.5 on either side, enough to cover the probe
             // without moving the centre.
             b->SetSize({13, 1, 1});
         }},
        {"disabled, moved, enabled",
         [](BoxCollider* b, Transform*, Transform*) {
             b->SetEnabled(false);
             b->transform()->SetPosition({6, 0, 0});
             b->SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject* holder = Create("Holder");
        GameObject* elsewhere = Create("Elsewhere");
        elsewhere->transform()->SetPosition({6, 0, 0});
        BoxCollider* box = MakeBox("Box", {0, 0, 0}, {1, 1, 1}, true, holder->transform());
        Rigidbody* probe = MakeBall("Probe", {6, 0, 0}, 0.2f);
        // A fresh list for each case lets the counts below expect exactly 1. The listener goes on
        // writing to it after Listen returns, so the list has to outlive the box's events.
        std::vector<std::string> heard;
        Listen(box->gameObject(), heard);
        Step(3);
        ASSERT_TRUE(heard.empty());
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f, Physics::kAllLayers, true));
        EXPECT_EQ(hit.collider, box);

        c.change(box, holder->transform(), elsewhere->transform());
        // At z = 0.4 the ray clears the probe, whose radius is 0.2, but still meets the box, which
        // reaches z = 0.5.
        ASSERT_TRUE(Physics::Raycast({6, 5, 0.4f}, {0, -1, 0}, hit, 10.0f, Physics::kAllLayers, true));
        EXPECT_EQ(hit.collider, box);
        EXPECT_NEAR(hit.point.y, 0.5f, 0.02f);
        Step();
        EXPECT_EQ(CountOf(heard, "Box:trigger-enter:Probe"), 1) << "the first step after the change";

        // Back where it was: heard again, so the probe leaves in the next step.
        holder->transform()->SetPosition({0, 0, 0});
        // The loop does not know which change was made, so it undoes them all. This line brings
        // back the re-parented box, which no longer follows the holder.
        elsewhere->transform()->SetPosition({0, 0, 0});
        box->transform()->SetLocalPosition({0, 0, 0});
        box->SetCenter({0, 0, 0});
        box->SetSize({1, 1, 1});
        EXPECT_FALSE(Physics::Raycast({6, 5, 0.4f}, {0, -1, 0}, 10.0f, Physics::kAllLayers, true));
        Step();
        EXPECT_EQ(CountOf(heard, "Box:trigger-exit:Probe"), 1);
        // The box hangs under the holder or, after re-parenting, under the other object, so both
        // must go. The next case builds at the same positions and would meet any leftovers.
        Object::Destroy(holder);
        Object::Destroy(elsewhere);
        Object::Destroy(probe->gameObject());
        Step();
    }
}

// A collider riding on a moving body is looked at again every step its transform moves; the
// world skips remaking its shape while its fields and scale stay what the shape was made
// from. Whatever changes its size while it rides along is still seen, and so is a change back.
TEST_F(PhysicsQueryTest, ColliderOnAMovingBody_IsResizedWhenItsSizeChangesOnTheWay) {
    struct Case {
        const char* label;
        bool trigger;
        bool onChild;  // on a child of the body's object, not on the body's own
        // Makes the box (1 x 1 x 1 at the body) three wide in x, or (back) one wide.
        void (*resize)(BoxCollider* box, Transform* holder, float width);
    };
    const Case cases[] = {
        {"holder scaled", false, false,
         [](BoxCollider*, Transform* h, float w) {
             h->SetLocalScale({w, 1, 1});
         }},
        {"holder scaled, trigger", true, false,
         [](BoxCollider*, Transform* h, float w) {
             h->SetLocalScale({w, 1, 1});
         }},
        {"holder scaled, child collider", false, true,
         [](BoxCollider*, Transform* h, float w) {
             h->SetLocalScale({w, 1, 1});
         }},
        {"own object scaled", false, false,
         [](BoxCollider* b, Transform*, float w) {
             b->transform()->SetLocalScale({w, 1, 1});
         }},
        {"size set", false, false,
         [](BoxCollider* b, Transform*, float w) {
             b->SetSize({w, 1, 1});
         }},
        {"size set, child collider", false, true,
         [](BoxCollider* b, Transform*, float w) {
             b->SetSize({w, 1, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A kinematic body carried by its holder, as a limb is by the figure that runs.
        GameObject* holder = Create("Holder");
        GameObject* limb = Create("Limb", holder->transform());
        auto* rb = limb->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        Transform* at = c.onChild ? Create("Part", limb->transform())->transform() : limb->transform();
        auto* box = at->gameObject()->AddComponent<BoxCollider>();
        box->SetIsTrigger(c.trigger);
        float z = 0;
        auto ride = [&](int steps) {
            for (int i = 0; i < steps; ++i) {
                z += 0.05f;
                holder->transform()->SetPosition({0, 0, z});
                Step();
            }
        };
        // A ray beside the one-wide box, within the three-wide one.
        auto reaches = [&]() {
            RaycastHit hit;
            return Physics::Raycast({1.2f, 5, z}, {0, -1, 0}, hit, 10.0f, Physics::kAllLayers, true) &&
                   hit.collider == box;
        };
        ride(3);
        EXPECT_FALSE(reaches());
        c.resize(box, holder->transform(), 3);
        ride(2);
        EXPECT_TRUE(reaches()) << "grown on the way";
        c.resize(box, holder->transform(), 1);
        ride(2);
        EXPECT_FALSE(reaches()) << "back to its first size";
        c.resize(box, holder->transform(), 3);
        ride(1);
        EXPECT_TRUE(reaches()) << "and grown again";
        Object::Destroy(holder);
        Step();
    }
}
