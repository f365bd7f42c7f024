/*
 * Checks the camera's mapping between world, screen and viewport space, how the main camera is
 * picked, and that a camera in use for a while answers like a new one. The projection tests set
 * the screen size, build a camera through the fixture, then compare a projected point with its
 * inverse mapping or with pixels worked out by hand. The last test makes one change after another
 * to a single camera and compares it with a fresh twin each time.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "tests/support/SceneFixture.h"

using engine::Camera;
using engine::Destroy;
using engine::Quat;
using engine::Ray;
using engine::Vec3;
namespace Mathf = engine::Mathf;

namespace {
class CameraProjectionTest : public SceneFixture {
protected:
    // The pose is set in world space and the rest of the lens keeps its defaults. Two calls in one
    // test must give two separate cameras, which the main-camera test relies on.
    Camera* MakeCamera(Vec3 pos, Quat rot, bool ortho = false) {
        Camera* cam = CreateMainCamera();
        cam->transform()->SetPositionAndRotation(pos, rot);
        cam->orthographic = ortho;
        return cam;
    }
};

// The tolerance is absolute and applies to each axis by itself, so callers scale it for points far
// from the origin.
void ExpectNear(Vec3 a, Vec3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST_F(CameraProjectionTest, ScreenPointsRoundTripForTurnedCamerasAndScreens) {
    struct Case {
        int w, h;
        Vec3 pos;
        Vec3 euler;
        bool ortho;
    };
    const Case cases[] = {
        {720, 1280, {0, 5, -10}, {20, 0, 0}, false},
        {1080, 2340, {3, 12, 40}, {35, -60, 0}, false},
        {1536, 2048, {-2, 1, 0}, {-10, 170, 5}, false},
        {720, 1280, {0, 20, 0}, {90, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SetScreen(c.w, c.h);
        Camera* cam = MakeCamera(c.pos, Quat::Euler(c.euler), c.ortho);
        // Both points are placed along the camera's own forward, 7 and 55 units out, so they lie
        // in front of it whatever its rotation.
        const Vec3 worldPoints[] = {c.pos + cam->transform()->forward() * 7.0f + Vec3{1.5f, -0.5f, 0.25f},
                                    c.pos + cam->transform()->forward() * 55.0f + cam->transform()->right() * 9.0f};
        for (Vec3 w : worldPoints) {
            Vec3 s = cam->WorldToScreenPoint(w);
            // The tolerance grows with the point's distance from the origin: at a magnitude of 49
            // it is 0.001 * 50 = 0.05.
            ExpectNear(cam->ScreenToWorldPoint(s), w, 1e-3f * (1.0f + w.magnitude()));
            Vec3 v = cam->WorldToViewportPoint(w);
            ExpectNear(cam->ViewportToWorldPoint(v), w, 1e-3f * (1.0f + w.magnitude()));
            // Viewport coordinates run from 0 to 1 across the screen, so 0.5 on a 720 pixel width
            // must be pixel 360.
            EXPECT_NEAR(s.x, v.x * c.w, 1e-2f);
            EXPECT_NEAR(s.y, v.y * c.h, 1e-2f);
        }
        Destroy(cam->gameObject());
        Step();
    }
}

TEST_F(CameraProjectionTest, ScreenOriginIsBottomLeftAndZIsDistanceAhead) {
    SetScreen(720, 1280);
    Camera* cam = MakeCamera({0, 0, 0}, Quat::identity());
    // A point straight ahead lands mid-screen, at 720 / 2 = 360 and 1280 / 2 = 640, and z is the
    // distance in world units, not a 0 to 1 depth.
    Vec3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 360.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 640.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // Right and up in the world are right and up on the screen (the world is left-handed).
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 360.0f);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 640.0f);
    // The top edge of the view sits at half the vertical field of view.
    float topY = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;
    // The lens is left at its default here, so this also pins a vertical field of view of 60
    // degrees: tan(30) * 10 is about 5.77 units up.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, topY, 10}).y, 1280.0f, 0.05f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f);
}

TEST_F(CameraProjectionTest, RayThroughScreenPointHitsTheProjectedPoint) {
    SetScreen(1080, 1920);
    Camera* cam = MakeCamera({4, 6, -8}, Quat::Euler(25, 15, 0));
    Vec3 target{6, 1, 12};
    Vec3 s = cam->WorldToScreenPoint(target);
    Ray r = cam->ScreenPointToRay(s);
    // Projecting the target onto the ray gives its nearest point wherever the ray starts. The sum
    // needs a direction of unit length, which the last check covers.
    float along = Vec3::Dot(target - r.origin, r.direction);
    ExpectNear(r.GetPoint(along), target, 1e-2f);
    EXPECT_NEAR(r.direction.magnitude(), 1.0f, 1e-4f);
}

TEST_F(CameraProjectionTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    // Made before the tagged cameras, so being the oldest is not enough to become main.
    auto* untagged = Create("other")->AddComponent<Camera>();
    Camera* first = MakeCamera({}, Quat::identity());
    Camera* second = MakeCamera({}, Quat::identity());
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera's object is still inactive, so only the untagged one at -1 and the first
    // at 3 are counted.
    untagged->depth = -1;
    first->SetEnabled(true);
    first->depth = 3;
    ASSERT_EQ(Camera::allCameras().size(), 2u);
    EXPECT_EQ(Camera::allCameras()[0], untagged) << "lower depth draws first";
}

// The camera keeps its last matrices; whatever changed since (its place, its parent's, the
// lens, the screen), it must answer exactly as a camera made afresh in the same state would.
TEST_F(CameraProjectionTest, KeptMatricesFollowEveryChangeOfPlaceLensAndScreen) {
    SetScreen(720, 1280);
    auto* rig = Create("Rig");
    Camera* cam = MakeCamera({0, 5, -10}, Quat::Euler({20, 0, 0}));
    cam->transform()->SetParent(rig->transform());
    const Vec3 point{1.5f, 0.5f, 12.0f};
    auto same = [&](const char* what) {
        // A sibling with the same local pose reaches the same world pose by the same sums.
        auto* freshObject = Create("Fresh", rig->transform());
        auto* fresh = freshObject->AddComponent<Camera>();
        fresh->transform()->SetLocalPosition(cam->transform()->localPosition());
        fresh->transform()->SetLocalRotation(cam->transform()->localRotation());
        fresh->fieldOfView = cam->fieldOfView;
        fresh->orthographic = cam->orthographic;
        fresh->orthographicSize = cam->orthographicSize;
        fresh->nearClipPlane = cam->nearClipPlane;
        fresh->farClipPlane = cam->farClipPlane;
        // Both cameras are asked before the next Step, so they see the same state, and the results
        // are compared without a tolerance.
        const Vec3 kept = cam->WorldToScreenPoint(point), made = fresh->WorldToScreenPoint(point);
        EXPECT_EQ(kept.x, made.x) << what;
        EXPECT_EQ(kept.y, made.y) << what;
        EXPECT_EQ(kept.z, made.z) << what;
        Destroy(freshObject);
        Step();
    };
    // Makes the camera work out its matrices once, so that the later changes have something to
    // make stale.
    same("first look");
    cam->transform()->SetPosition({2, 6, -9});
    same("the camera moved");
    // Only the parent turns. The camera's local pose stays as it was, so watching that alone would
    // miss this change.
    rig->transform()->SetRotation(Quat::Euler({0, 30, 0}));
    same("its parent turned");
    cam->fieldOfView = 40.0f;
    same("the field of view narrowed");
    cam->nearClipPlane = 1.0f;
    same("the near plane moved");
    SetScreen(1080, 2340);
    same("the screen changed");
    cam->orthographic = true;
    cam->orthographicSize = 8.0f;
    same("orthographic");
}
