#include "ShardSight.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/PlayerScript.h"
#include "game/track/EndEnemy.h"

using engine::Application;
using engine::Bounds;
using engine::Camera;
using engine::MeshRenderer;
using engine::Rigidbody;
using engine::Vec3;

bool ShardSight::InTheWay(Vec3 centre, float radius, Vec3 eye, Vec3 focus) {
    if ((centre - eye).magnitude() < kNearCamera + radius) return true;
    Vec3 sight = focus - eye;
    float len2 = Vec3::Dot(sight, sight);
    float t = len2 > 0 ? std::clamp(Vec3::Dot(centre - eye, sight) / len2, 0.0f, 1.0f) : 0.0f;
    // Beyond the focus the shard is behind what the camera follows, and no longer hides it.
    if (t >= 1.0f) return false;
    return (centre - (eye + sight * t)).magnitude() < radius + kSightMargin;
}

void ShardSight::LateUpdate() {
    // Only a drawn frame shows the shard, and headless its flight stands still
    // (FlyingDebris): nothing in the game reads whether it hides.
    if (Application::isBatchMode) return;
    MeshRenderer* mr = gameObject()->GetComponent<MeshRenderer>();
    Camera* cam = Camera::main();
    if (!mr || !cam) return;
    Vec3 eye = cam->transform()->position();
    Vec3 focus = eye + cam->transform()->forward() * 15.0f;
    if (EndEnemy* e = EndEnemy::scr.get()) {
        if (Rigidbody* hip = e->hip.get()) focus = hip->transform()->position();
    } else if (PlayerScript* p = PlayerScript::scr.get(); p && p->tr) {
        focus = p->tr->position();
    }
    Bounds b = mr->bounds();
    mr->SetEnabled(!InTheWay(b.center, b.extents.magnitude(), eye, focus));
}
