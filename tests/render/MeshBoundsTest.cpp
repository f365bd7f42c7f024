/*
 * Compares a renderer's world box with one worked out from scratch after each of a series of
 * changes. The changes are applied in order to one parent and child and pile up, so later ones are
 * checked on an object already moved, turned and scaled. Each change is followed by two reads, to
 * test both a recomputed box and a kept one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/SceneFixture.h"

using engine::Bounds;
using engine::GameObject;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {
// The world box worked out afresh: the corners of the mesh's box through the transform.
Bounds Fresh(const MeshRenderer& r) {
    // The box starts inside out, so the first corner replaces both ends on each axis.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    const Vec3 a = r.mesh->bounds().min(), b = r.mesh->bounds().max();
    // The three low bits of i pick min or max per axis: i = 5 (binary 101) gives b.x, a.y, b.z. A
    // rotation can make any corner the outermost one, so all eight go through the transform.
    for (int i = 0; i < 8; ++i) {
        Vec3 p = r.transform()->TransformPoint({(i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    Bounds box;
    box.SetMinMax(lo, hi);
    return box;
}
}  // namespace

// The renderer keeps its last world box; every change the box is made of must show at once.
TEST_F(SceneFixture, MeshBoundsFollowEveryChangeOfTheirTransformAndMesh) {
    GameObject* parent = Create("parent");
    GameObject* child = Create("child", parent->transform());
    auto* r = child->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Cube();
    // Off the parent's origin, a turn of the parent moves the box's centre as well as changing its
    // extents.
    child->transform()->SetLocalPosition({1, 0, 0});
    struct Change {
        std::string what;
        std::function<void()> apply;
    } changes[] = {
        {"nothing", [] {}},
        {"the parent moves",
         [&] {
             parent->transform()->SetPosition({0, 5, -3});
         }},
        {"the parent turns", [&] { parent->transform()->SetRotation(Quat::Euler(0, 45, 0)); }},
        {"the object turns", [&] { child->transform()->SetLocalRotation(Quat::Euler(30, 0, 10)); }},
        {"the object grows",
         [&] {
             child->transform()->SetLocalScale({2, 3, 1});
         }},
        {"another mesh", [&] { r->mesh = Mesh::Sphere(); }},
        {"the mesh changes in place",
         [&] {
             // The renderer's mesh pointer stays the same in this step, so noticing a swapped mesh
             // is not enough to pass it.
             for (Vec3& v : r->mesh->vertices) v = v * 4.0f;
             r->mesh->RecalculateBounds();
         }},
        {"a new parent", [&] { child->transform()->SetParent(Create("other")->transform(), false); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // The first entry does nothing, so the starting box is read and kept before the parent
        // first moves.
        c.apply();
        // Twice: the second answer comes from what the first kept.
        for (int i = 0; i < 2; ++i) {
            Bounds got = r->bounds(), want = Fresh(*r);
            EXPECT_NEAR(got.center.x, want.center.x, 1e-4f);
            EXPECT_NEAR(got.center.y, want.center.y, 1e-4f);
            EXPECT_NEAR(got.center.z, want.center.z, 1e-4f);
            EXPECT_NEAR(got.extents.x, want.extents.x, 1e-4f);
            EXPECT_NEAR(got.extents.y, want.extents.y, 1e-4f);
            EXPECT_NEAR(got.extents.z, want.extents.z, 1e-4f);
        }
    }
}
