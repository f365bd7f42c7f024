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

// A body's centre of mass (in its object's frame) is mostly at its origin. A finite turn of that
// zero offset is a zero of one sign or the other, and adding or taking either from a coordinate
// that is not zero leaves it as it was, so then the turn need not be worked out. ((x + y + z +
// w) * 0 is 0 only while all four are finite.)
inline bool TurnOfComIsNothing(bool comAtOrigin, Vec3 p, Quat r) {
    return comAtOrigin && p.x != 0 && p.y != 0 && p.z != 0 && (r.x + r.y + r.z + r.w) * 0.0f == 0.0f;
}

// Where Bullet holds a body (its centre of mass) for its object's pose, and back.
inline btTransform BodyFrame(Vec3 objPos, Quat objRot, Vec3 com, bool comAtOrigin) {
    Vec3 at = TurnOfComIsNothing(comAtOrigin, objPos, objRot) ? objPos : objPos + objRot * com;
    return btTransform(ToBt(objRot), ToBt(at));
}
inline Vec3 ObjectPosition(Vec3 comPos, Quat rot, Vec3 com, bool comAtOrigin) {
    return TurnOfComIsNothing(comAtOrigin, comPos, rot) ? comPos : comPos - rot * com;
}
}  // namespace physics_detail
}  // namespace engine
