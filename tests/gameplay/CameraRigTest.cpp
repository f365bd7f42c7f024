// The camera rig: pose switching, the follow rule, real-time versus scaled glides, and the
// tuning values it applies at its start.
#include <cmath>

#include "RunFixture.h"
#include "content/gameplay/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/CameraScript.h"
#include "game/track/EndEnemy.h"

using engine::Bounds;
using engine::Camera;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Quat;
using engine::Rgba;
using engine::Rigidbody;
using engine::Time;
using engine::Vec3;
namespace Mathf = engine::Mathf;

using CameraType = CameraScript::CameraType;

class CameraRigTest : public RunFixture {
protected:
    // Puts the Camera and the CameraScript on one object, since the script writes its start
    // settings to the Camera beside it. The poses arrive after AddComponent, and the first Step
    // then selects the Start pose, so callers include one in the list and Step before they rely on
    // current().
    CameraScript* AddRig(std::vector<CameraScript::CameraValues> poses) {
        GameObject* go = Create("Camera");
        go->tag = "MainCamera";
        go->AddComponent<Camera>();
        auto* rig = go->AddComponent<CameraScript>();
        rig->cameraValues = std::move(poses);
        return rig;
    }
};

TEST_F(CameraRigTest, SetCamera_FirstMatchingPoseWinsAndUnknownTypesKeepThePose) {
    PlayerScript* p = StartRun();
    ASSERT_NE(p, nullptr);
    CameraScript* rig = AddRig({{CameraType::Start, {0, 1, -1}, {}},
                                {CameraType::Follow, {0, 2, -2}, {}},
                                {CameraType::Follow, {0, 9, -9}, {}}});
    Step();
    ASSERT_TRUE(rig->current());
    EXPECT_EQ(rig->current()->type, CameraType::Start);
    // SetCamera is static and switches at once, so current() can be read without another Step. Of
    // the two Follow poses the earlier one must win.
    CameraScript::SetCamera(CameraType::Follow);
    EXPECT_EQ(rig->current()->pos, Vec3(0, 2, -2));
    CameraScript::SetCamera(CameraType::Fever);  // no such pose
    EXPECT_EQ(rig->current()->type, CameraType::Follow);
    EXPECT_EQ(rig->current()->pos, Vec3(0, 2, -2));
}

TEST_F(CameraRigTest, Follow_TracksHalfTheSidewaysMotionAndBacksOffWithHealth) {
    PlayerScript* p = StartRun();
    Vec3 offset{0, 6, -8};
    CameraScript* rig = AddRig({{CameraType::Start, {}, {}}, {CameraType::Follow, offset, {20, 0, 0}}});
    Step();
    SA::StartGame();  // the shell switches the camera to Follow
    ASSERT_EQ(rig->current()->type, CameraType::Follow);

    // With health held at 0 and only x changed between the two readings, their difference is the
    // sideways share alone: 2 units of the character give 1 of the camera. DesiredPosition answers
    // from the current state, so no Step is needed.
    p->health = 0;
    p->tr->SetPosition({0, 0, 10});
    Vec3 atZero = *rig->DesiredPosition();
    p->tr->SetPosition({2, 0, 10});
    Vec3 moved = *rig->DesiredPosition();
    EXPECT_EQ(moved - atZero, Vec3(1, 0, 0));

    p->health = 100;
    Vec3 healthy = *rig->DesiredPosition();
    // The offset is 10 units long, so its unit vector is (0, 0.6, -0.8) and a health of 100 moves
    // the camera by (0, 3, -4), straight back along the offset.
    EXPECT_EQ(healthy - moved, offset.normalized() * 5.0f);
    EXPECT_NEAR((healthy - moved).magnitude(), 5.0f, 1e-4f);
}

TEST_F(CameraRigTest, EndTackle_SettlesAtRealTimePaceInSlowMotion) {
    // The same real time must bring the camera equally close, at time scale 1 and 0.25.
    auto remaining = [&](float timeScale) {
        // The lambda runs twice in one test, so the first run's character and camera have to go
        // before the second pair is built.
        scene().DestroyAll();
        PlayerScript* p = StartRun();
        CameraScript* rig = AddRig({{CameraType::Start, {}, {}}, {CameraType::EndTackle, {4, 3, -5}, {15, -40, 0}}});
        rig->transform()->SetPosition({0, 20, -40});
        Step();
        CameraScript::SetCamera(CameraType::EndTackle);
        Vec3 target = p->tr->position() + Vec3{4, 3, -5};
        for (int i = 0; i < 15; ++i) {
            Time::timeScale = timeScale;
            // At scale 0.25 a frame spans 1/240 s of scaled time, and the physics step shrinks to
            // the same 1/240 s. The ratio of physics steps to frames thus stays equal in both
            // runs, and only the pace of the glide is compared.
            Time::fixedDeltaTime = timeScale / 60.0f;
            Step();
        }
        return (rig->transform()->position() - target).magnitude();
    };
    float normal = remaining(1.0f);
    float slow = remaining(0.25f);
    EXPECT_GT(normal, 0.5f);  // still on its way, so the comparison means something
    EXPECT_NEAR(slow, normal, normal * 0.05f);
}

// Measures as the EndTackle test does but expects the opposite: 30 frames are 0.5 s of real time,
// yet only 0.125 s of scaled time at 0.25, so a glide on scaled time has covered less of its way.
TEST_F(CameraRigTest, FeverGlidesAtTheScaledPace) {
    auto remaining = [&](float timeScale) {
        scene().DestroyAll();
        PlayerScript* p = StartRun();
        CameraScript* rig = AddRig({{CameraType::Start, {}, {}}, {CameraType::Fever, {0, 10, -12}, {}}});
        rig->transform()->SetPosition({0, 30, -60});
        Step();
        CameraScript::SetCamera(CameraType::Fever);
        Vec3 target = p->tr->position() + Vec3{0, 10, -12};
        for (int i = 0; i < 30; ++i) {
            Time::timeScale = timeScale;
            Time::fixedDeltaTime = timeScale / 60.0f;
            Step();
        }
        return (rig->transform()->position() - target).magnitude();
    };
    // In slow motion the scaled pose falls behind the real-time one.
    EXPECT_GT(remaining(0.25f), remaining(1.0f) * 1.5f);
}

TEST_F(CameraRigTest, End_FollowsTheEnemyHipAtTheScaledPace) {
    auto remaining = [&](float timeScale) {
        scene().DestroyAll();
        StartRun();
        GameObject* hipObject = Create("Hip");
        hipObject->transform()->SetPosition({0, 2, 100});
        auto* hip = hipObject->AddComponent<Rigidbody>();
        // Kinematic and without gravity, the hip stays at (0, 2, 100), which keeps the goal
        // constant over the frames.
        hip->SetIsKinematic(true);
        hip->SetUseGravity(false);
        auto* enemy = Create("Enemy")->AddComponent<EndEnemy>();
        enemy->hip = hip;
        CameraScript* rig = AddRig({{CameraType::Start, {}, {}}, {CameraType::End, {0, 6, -12}, {20, 0, 0}}});
        Step();
        CameraScript::SetCamera(CameraType::End);
        // The hip's (0, 2, 100) plus the pose's (0, 6, -12); the character has no part in it. This
        // cannot be an ASSERT, which returns void and would not compile in a lambda that returns a
        // float.
        EXPECT_EQ(*rig->DesiredPosition(), Vec3(0, 8, 88));
        for (int i = 0; i < 30; ++i) {
            Time::timeScale = timeScale;
            Time::fixedDeltaTime = timeScale / 60.0f;
            Step();
        }
        return (rig->transform()->position() - Vec3{0, 8, 88}).magnitude();
    };
    float normal = remaining(1.0f);
    float slow = remaining(0.25f);
    EXPECT_GT(slow, normal * 1.5f);
}

TEST_F(CameraRigTest, Start_AppliesFieldOfViewAndBackground) {
    struct Case {
        int bg;
        Camera::ClearFlags flags;
        Rgba color;
    };
    for (const Case& c :
         {Case{0, Camera::ClearFlags::Skybox, {0, 0, 1, 1}}, Case{1, Camera::ClearFlags::SolidColor, {0, 1, 0, 1}},
          Case{2, Camera::ClearFlags::SolidColor, {0, 0, 1, 1}}}) {
        scene().DestroyAll();
        // The rig reads these statics at its start, so they are set before the Step and each case
        // builds a new rig.
        DebugScript::bg = c.bg;
        DebugScript::fov = 45;
        CameraScript* rig = AddRig({{CameraType::Start, {}, {}}});
        Step();
        Camera* cam = rig->gameObject()->GetComponent<Camera>();
        EXPECT_EQ(cam->fieldOfView, 45.0f) << c.bg;
        EXPECT_EQ(cam->clearFlags, c.flags) << c.bg;
        EXPECT_EQ(cam->backgroundColor.g, c.color.g) << c.bg;
        EXPECT_EQ(cam->backgroundColor.b, c.color.b) << c.bg;
    }
}

TEST_F(CameraRigTest, ShippedRig_HasOnePoseForEveryPhaseAndShowsTheCharacter) {
    auto poses = CameraRig::Poses();
    // SetCamera takes the first match and ignores a type without a pose, so a duplicate would
    // never be shown and a gap would leave the previous view standing.
    for (CameraType t : {CameraType::Start, CameraType::Follow, CameraType::End, CameraType::TackleRun,
                         CameraType::EndTackle, CameraType::EndPlatte, CameraType::Fever}) {
        int n = 0;
        for (auto& v : poses) n += v.type == t;
        EXPECT_EQ(n, 1) << static_cast<int>(t);
    }
    // On a 720 x 1280 screen the character stands inside the picture in every pose that
    // follows it.
    SetScreen(720, 1280);
    PlayerScript* p = StartRun();
    GameObject* camObject = CameraRig::Build();
    Camera* cam = camObject->GetComponent<Camera>();
    for (auto& pose : poses) {
        if (pose.type == CameraType::End || pose.type == CameraType::EndPlatte) continue;
        // Placing the camera directly, not through SetCamera and Steps, leaves out the glide and
        // the health distance and tests the bare offset and angles.
        camObject->transform()->SetPositionAndRotation(p->tr->position() + pose.pos, Quat::Euler(pose.rot));
        Vec3 feet = cam->WorldToViewportPoint(p->tr->position());
        Vec3 head = cam->WorldToViewportPoint(p->tr->position() + Vec3{0, 2.2f, 0});
        std::vector<Vec3> points{feet, head};
        // The sprint views must also show the end enemy from 8 units away.
        if (pose.type == CameraType::TackleRun || pose.type == CameraType::EndTackle)
            points.push_back(cam->WorldToViewportPoint(p->tr->position() + Vec3{0, 2.5f, 8}));
        for (Vec3 v : points) {
            // Depth is checked too, as a point behind the camera can still project to x and y
            // inside the picture.
            EXPECT_GT(v.z, 0.0f) << static_cast<int>(pose.type);
            EXPECT_GT(v.x, 0.05f) << static_cast<int>(pose.type);
            EXPECT_LT(v.x, 0.95f) << static_cast<int>(pose.type);
            EXPECT_GT(v.y, 0.05f) << static_cast<int>(pose.type);
            EXPECT_LT(v.y, 0.95f) << static_cast<int>(pose.type);
        }
    }
}

TEST_F(CameraRigTest, RunningPoses_RiseWithTheCharactersSizeSoTheRoadAheadShows) {
    SetScreen(720, 1280);
    PlayerScript* p = StartRun();
    const Vec3 offset{0, 14, -15}, angles{38, 0, 0};
    CameraScript* rig = AddRig({{CameraType::Start, {}, {}}, {CameraType::Fever, offset, angles}});
    Step();
    CameraScript::SetCamera(CameraType::Fever);
    Camera* cam = rig->gameObject()->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);

    // A character of the first size leaves the pose as it is set.
    EXPECT_EQ(*rig->DesiredPosition(), p->tr->position() + offset);

    for (float size : {2.5f, 4.0f}) {
        SCOPED_TRACE(size);
        p->trRotate->SetLocalScale({size, size, size});
        Vec3 desired = *rig->DesiredPosition();
        EXPECT_GT(desired.y, p->tr->position().y + offset.y);
        // Starts as a box without size at the character's position and grows only by visible
        // renderers, so hidden parts do not make the character count as larger.
        Bounds body(p->tr->position(), {});
        for (MeshRenderer* r : p->gameObject()->GetComponentsInChildren<MeshRenderer>())
            if (r->isVisible()) body.Encapsulate(r->bounds());
        // Where the sight line over the head's front edge comes down to the ground.
        float ground = body.min().y, tall = body.max().y - ground;
        float toFront = body.max().z - desired.z;
        // Similar triangles: the line drops (camera height - tall) over toFront, then drops tall
        // over the hidden stretch. With the camera 14 above the ground, a head at 4 and the front
        // 10 ahead, that is 10 * 4 / (14 - 4) = 4 units. It holds only while the camera is higher
        // than the head.
        float hidden = toFront * tall / (desired.y - ground - tall);
        // Either the road is clear from kClearReach beyond the front, or the camera already
        // looks down as steeply as it may at the character's centre.
        float steepest = (angles.x + CameraScript::kSteepestShare * 30.0f) * Mathf::Deg2Rad;
        // The angle below the horizontal, in radians like steepest, towards the ground under the
        // body's centre; 15 up and 15 back would give 45 degrees. Angles within 1e-3 of the limit
        // go to the second branch, which also fails if the camera looks down more steeply than
        // allowed.
        float lookDown = std::atan2(desired.y - ground, body.center.z - desired.z);
        if (lookDown < steepest - 1e-3f)
            EXPECT_LE(hidden, CameraScript::kClearReach + 0.01f);
        else
            EXPECT_NEAR(lookDown, steepest, 1e-3f) << "hidden " << hidden;
        // And the grown character is still wholly in the picture from there.
        rig->transform()->SetPositionAndRotation(desired, Quat::Euler(angles));
        // The angles hold no yaw or roll, so min is the near bottom corner and max the far top
        // one. Seen from above the head, these are the lowest and highest points of the box in the
        // picture, and two corners are enough for the height check.
        for (Vec3 corner : {body.min(), body.max()}) {
            Vec3 v = cam->WorldToViewportPoint(corner);
            EXPECT_GT(v.y, 0.02f);
            EXPECT_LT(v.y, 0.98f);
        }
    }
}
