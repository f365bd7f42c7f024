#include "CameraScript.h"

#include <algorithm>
#include <cmath>

#include "DebugScript.h"
#include "PlayerScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Maths.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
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

// The character's visible body in the world: its shown meshes, or a small box at its place.
Bounds CharacterBody(const PlayerScript& player) {
    Bounds body(player.tr->position(), {1.2f, 1.2f, 1.2f});
    for (MeshRenderer* r : player.gameObject()->GetComponentsInChildren<MeshRenderer>())
        if (r->isVisible()) body.Encapsulate(r->bounds());
    return body;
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
            if (!player || !player->tr) return desired;
            const Bounds body = CharacterBody(*player);
            return KeepInView(ClearViewAhead(desired, pose, body), body);
        }
        default: {
            Transform* followed = FollowedTransform(pose.type);
            if (!followed) return std::nullopt;
            Vec3 desired = followed->position() + pose.pos;
            // The running views behind the character keep the road ahead in sight as it grows.
            if (pose.type == CameraType::Fever || pose.type == CameraType::TackleRun)
                desired = ClearViewAhead(desired, pose);
            return desired;
        }
    }
}

Vec3 CameraScript::KeepInView(Vec3 desired) const {
    PlayerScript* player = PlayerScript::scr.get();
    if (!player || !player->tr) return desired;
    return KeepInView(desired, CharacterBody(*player));
}

Vec3 CameraScript::KeepInView(Vec3 desired, const Bounds& body) const {
    // Half the sideways motion is not enough for a big monster at the road's edge: when the
    // character's sides would leave the frame, the camera follows it further across.
    Camera* cam = gameObject()->GetComponent<Camera>();
    if (!cam) return desired;
    const float halfWidth = std::max(body.extents.x, body.extents.z);
    Transform* own = transform();
    Vec3 right = own->right();
    Vec3 centre = body.center;
    float depth = Vec3::Dot(centre - desired, own->forward());
    if (depth <= 0.5f) return desired;
    float halfView = depth * Maths::Tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad) * cam->aspect();
    // Sideways position of the character's sides relative to the desired camera, in world units.
    float across = Vec3::Dot(centre - desired, right);
    float limit = halfView * kKeepInViewShare;
    if (across + halfWidth > limit)
        desired = desired + right * (across + halfWidth - limit);
    else if (across - halfWidth < -limit)
        desired = desired + right * (across - halfWidth + limit);
    return desired;
}

Vec3 CameraScript::ClearViewAhead(Vec3 desired, const CameraValues& pose) const {
    PlayerScript* player = PlayerScript::scr.get();
    if (!player || !player->tr) return desired;
    return ClearViewAhead(desired, pose, CharacterBody(*player));
}

Vec3 CameraScript::ClearViewAhead(Vec3 desired, const CameraValues& pose, const Bounds& body) const {
    // A grown monster close in front of the camera hides the road behind its head: the pose
    // fits the first small character, so the camera rises with the character's height until the
    // ground it hides ends kClearReach beyond its front edge.
    Camera* cam = gameObject()->GetComponent<Camera>();
    if (!cam) return desired;
    Vec3 ahead = Quat::Euler(pose.rot) * Vec3::forward();
    ahead.y = 0.0f;
    if (ahead.sqrMagnitude() < 1e-4f) return desired;  // looking straight down: nothing is hidden ahead
    ahead = ahead.normalized();
    const float ground = body.min().y;
    const float tall = body.max().y - ground;
    const float reachOfBox = std::fabs(ahead.x) * body.extents.x + std::fabs(ahead.z) * body.extents.z;
    // Horizontal distance from the camera to the character's centre and to its front edge.
    float toCentre = Vec3::Dot(body.center - desired, ahead);
    float toFront = toCentre + reachOfBox;
    if (toCentre <= 0.5f || tall <= 0.0f) return desired;
    // The sight line over the head falls (height - tall) over toFront and meets the ground
    // toFront * tall / (height - tall) beyond the front edge.
    const float needed = tall * (1.0f + toFront / kClearReach);
    const float height = desired.y - ground;
    if (height >= needed) return desired;
    desired.y += needed - height;
    // Looking down more steeply than this would push the character out of the picture's bottom:
    // back off along the view until it is met (the hidden reach grows a little again there).
    const float steepest = (pose.rot.x + kSteepestShare * 0.5f * cam->fieldOfView) * Mathf::Deg2Rad;
    if (steepest > 0.0f && steepest < 1.5f) {
        float least = (desired.y - ground) / Maths::Tan(steepest);
        if (toCentre < least) desired = desired - ahead * (least - toCentre);
    }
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
