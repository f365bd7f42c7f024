#include "CameraScript.h"

#include "DebugScript.h"
#include "PlayerScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include <algorithm>
#include <cmath>
#include "game/shell/ShellLinks.h"
#include "game/track/EndEnemy.h"
#include "game/track/EndPlatte.h"

namespace {
using CameraType = CameraScript::CameraType;

std::optional<Vec3> EnemyHipPosition() {
    if (EndEnemy* enemy = EndEnemy::scr.get())
        if (Rigidbody* hip = enemy->hip.get()) return hip->transform()->position();
    return std::nullopt;
}

Transform* FollowedTransform(CameraType type) {
    if (type == CameraType::EndPlatte) {
        EndPlatte* platform = EndPlatte::platte.get();
        return platform ? platform->transform() : nullptr;
    }
    PlayerScript* player = PlayerScript::scr.get();
    return player ? player->tr.get() : nullptr;
}
}  // namespace

void CameraScript::Awake() {
    scr = this;
    ShellLinks::cameraFollow.Set(this, [] { SetCamera(CameraType::Follow); });
}

void CameraScript::OnDestroy() {
    if (scr == this) scr = nullptr;
}

void CameraScript::Start() {
    tr = transform();
    SetCamera(CameraType::Start);
    if (Camera* cam = gameObject()->GetComponent<Camera>()) {
        cam->fieldOfView = static_cast<float>(DebugScript::fov);
        cam->clearFlags = DebugScript::bg == 0 ? Camera::ClearFlags::Skybox : Camera::ClearFlags::SolidColor;
        // With the sky box the colour is set but not seen.
        cam->backgroundColor = DebugScript::bg == 1 ? Rgba{0, 1, 0, 1} : Rgba{0, 0, 1, 1};
    }
}

void CameraScript::SetCamera(CameraType type) {
    CameraScript* rig = scr.get();
    if (!rig) return;
    for (const CameraValues& values : rig->cameraValues)
        if (values.type == type) {
            rig->currentValues = values;
            return;
        }
}

std::optional<Vec3> CameraScript::DesiredPosition() const {
    if (!currentValues) return std::nullopt;
    const CameraValues& pose = *currentValues;
    switch (pose.type) {
        case CameraType::None:
            return std::nullopt;
        case CameraType::End: {
            std::optional<Vec3> hip = EnemyHipPosition();
            if (!hip) return std::nullopt;
            return *hip + pose.pos;
        }
        case CameraType::Follow: {
            Transform* followed = FollowedTransform(pose.type);
            if (!followed) return std::nullopt;
            PlayerScript* player = PlayerScript::scr.get();
            float health = player ? static_cast<float>(player->health) : 0.0f;
            Vec3 p = followed->position();
            // Half the sideways motion keeps the road centred while the character weaves; a
            // bigger monster needs a wider view, one unit back per 20 health.
            Vec3 desired = Vec3{0.5f * p.x, p.y, p.z} + pose.pos + pose.pos.normalized() * (health / 20.0f);
            return KeepInView(desired);
        }
        default: {
            Transform* followed = FollowedTransform(pose.type);
            if (!followed) return std::nullopt;
            return followed->position() + pose.pos;
        }
    }
}

Vec3 CameraScript::KeepInView(Vec3 desired) const {
    // Half the sideways motion is not enough for a big monster at the road's edge: when the
    // character's sides would leave the frame, the camera follows it further across.
    Camera* cam = gameObject()->GetComponent<Camera>();
    PlayerScript* player = PlayerScript::scr.get();
    if (!cam || !player || !player->tr) return desired;
    Bounds body(player->tr->position(), {1.2f, 1.2f, 1.2f});
    for (MeshRenderer* r : player->gameObject()->GetComponentsInChildren<MeshRenderer>())
        if (r->isVisible()) body.Encapsulate(r->bounds());
    const float halfWidth = std::max(body.extents.x, body.extents.z);
    Transform* own = transform();
    Vec3 right = own->right();
    Vec3 centre = body.center;
    float depth = Vec3::Dot(centre - desired, own->forward());
    if (depth <= 0.5f) return desired;
    float halfView = depth * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad) * cam->aspect();
    // Sideways position of the character's sides relative to the desired camera, in world units.
    float across = Vec3::Dot(centre - desired, right);
    float limit = halfView * kKeepInViewShare;
    if (across + halfWidth > limit) desired = desired + right * (across + halfWidth - limit);
    else if (across - halfWidth < -limit) desired = desired + right * (across - halfWidth + limit);
    return desired;
}

void CameraScript::FixedUpdate() {
    Transform* own = tr.get();
    if (!own || !currentValues || currentValues->type == CameraType::None) return;
    std::optional<Vec3> desired = DesiredPosition();
    if (!desired) return;

    float scaledStep = Time::fixedDeltaTime;
    // The running phases glide at the same pace in slow motion: a physics step lasts
    // fixedDeltaTime / timeScale seconds of real time.
    float realStep = Time::timeScale > 0.0f ? Time::fixedDeltaTime / Time::timeScale : 0.0f;
    float factor = 0.0f;
    switch (currentValues->type) {
        case CameraType::Start:
        case CameraType::TackleRun:
        case CameraType::EndTackle:
        case CameraType::Follow:
            factor = realStep * 8.0f;
            break;
        case CameraType::End:
            factor = scaledStep * 8.0f;
            break;
        case CameraType::EndPlatte:
        case CameraType::Fever:
            factor = scaledStep * 4.0f;
            break;
        case CameraType::None:
            return;
    }
    factor = Mathf::Clamp01(factor);
    Vec3 current = own->position();
    own->SetPositionAndRotation(current + (*desired - current) * factor,
                                Quat::Lerp(own->rotation(), Quat::Euler(currentValues->rot), factor));
}
