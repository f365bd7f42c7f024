#pragma once
// Small pieces the physics world, its body builder and its contact tracker share (engine/physics
// only): how our Bullet objects are told apart, pose tolerances, and poses of colliders.
#include <algorithm>
#include <cmath>

#include "BulletMath.h"
#include "Collider.h"
#include "Rigidbody.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {
namespace physics_detail {
// Bullet user indices telling our two kinds of collision object apart.
constexpr int kBodyObject = 1;
constexpr int kColliderObject = 2;

inline bool NearPos(Vec3 a, Vec3 b) {
    float tol = 1e-5f * std::max({1.0f, std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)});
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}
// Component-wise, either sign: float noise from the transform round trip is about 1e-7,
// a deliberate turn is far more than 1e-5.
inline bool NearQuat(Quat a, Quat b, float tol) {
    bool same = std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol &&
                std::fabs(a.w - b.w) <= tol;
    bool flipped = std::fabs(a.x + b.x) <= tol && std::fabs(a.y + b.y) <= tol && std::fabs(a.z + b.z) <= tol &&
                   std::fabs(a.w + b.w) <= tol;
    return same || flipped;
}
inline bool NearRot(Quat a, Quat b) { return NearQuat(a, b, 1e-6f); }
inline bool NearRotLoose(Quat a, Quat b) { return NearQuat(a, b, 1e-5f); }

// Pose of a collider's shape: its transform plus the scaled centre offset.
inline void ColliderPose(const Collider* c, const Collider::Shape& s, Vec3& p, Quat& r) {
    Transform* t = c->transform();
    r = t->rotation();
    p = t->position() + r * s.center;
}

// Pose of a collider relative to its body's object frame (unscaled), centre included.
inline void RelativePose(const Collider* c, const Rigidbody* rb, const Collider::Shape& s, Vec3& p, Quat& r) {
    if (c->gameObject() == rb->gameObject()) {
        p = s.center;
        r = Quat::identity();
        return;
    }
    Transform* bt = rb->transform();
    Quat inv = Quat::Inverse(bt->rotation());
    Transform* ct = c->transform();
    r = (inv * ct->rotation()).normalized();
    p = inv * (ct->position() + ct->rotation() * s.center - bt->position());
}

inline btTransform BodyFrame(Vec3 objPos, Quat objRot, Vec3 com) {
    return btTransform(ToBt(objRot), ToBt(objPos + objRot * com));
}
}  // namespace physics_detail
}  // namespace engine
