#include "Rigidbody.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>
#include <limits>

#include "../core/GameObject.h"
#include "../core/Log.h"
#include "BulletMath.h"
#include "Collider.h"
#include "KinematicMotionState.h"
#include "PhysicsWorld.h"

namespace engine {

Rigidbody::Rigidbody() {
    motion_ = std::make_unique<KinematicMotionState>();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, motion_.get(), nullptr);
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    body_->setUserIndex(1);
}

Rigidbody::~Rigidbody() {
    if (registered_ && PhysicsWorld::Alive()) PhysicsWorld::Instance().RemoveBody(this, false);
}

void Rigidbody::OnEnable() { PhysicsWorld::Instance().AddBody(this); }
void Rigidbody::OnDisable() {
    if (PhysicsWorld::Alive()) PhysicsWorld::Instance().RemoveBody(this, true);
}
void Rigidbody::OnDestroy() {
    if (PhysicsWorld::Alive()) PhysicsWorld::Instance().RemoveBody(this, false);
}

Vec3 Rigidbody::velocity() const { return FromBt(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vec3 v) {
    if (!v.IsFinite()) {
        Log::Warning("Rigidbody on " + name() + ": velocity is not a finite number, ignored");
        return;
    }
    // Frozen axes stay frozen whatever the game asks for.
    body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
    if (!isKinematic_) body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return FromBt(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!w.IsFinite()) return;
    body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
    if (!isKinematic_) body_->activate(true);
}

void Rigidbody::SetIsKinematic(bool k) {
    if (isKinematic_ == k) return;
    isKinematic_ = k;
    // A body let go starts from rest: whatever Bullet derived from the kinematic moves is not
    // a velocity the game gave it.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    if (registered_) PhysicsWorld::Instance().BodyKindChanged(this);
}

void Rigidbody::SetUseGravity(bool g) {
    if (useGravity_ == g) return;
    useGravity_ = g;
    if (registered_) PhysicsWorld::Instance().BodyKindChanged(this);
}

void Rigidbody::SetMass(float m) {
    if (!(m > 0.0f) || !std::isfinite(m)) {
        Log::Warning("Rigidbody on " + name() + ": mass must be positive, kept " + std::to_string(mass_));
        return;
    }
    mass_ = m;
    if (registered_) PhysicsWorld::Instance().BodyKindChanged(this);
}

void Rigidbody::SetDrag(float d) {
    drag_ = std::max(0.0f, d);
    dampingDt_ = -1.0f;
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    dampingDt_ = -1.0f;
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (registered_) PhysicsWorld::Instance().BodyKindChanged(this);
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    if (isKinematic_ || !f.IsFinite()) return;
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(ToBt(f * mass_));
            break;
        // Through our own mass: the Bullet body may not have its mass yet in the step it joins.
        case ForceMode::Impulse:
            body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(f / mass_) * body_->getLinearFactor());
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(f) * body_->getLinearFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    if (isKinematic_ || !t.IsFinite()) return;
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(ToBt(t));
            break;
        case ForceMode::Acceleration:
            body_->applyTorque(ToBt(t * mass_));
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + ToBt(t) * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    if (isKinematic_ || !f.IsFinite() || !p.IsFinite()) return;
    btVector3 rel = ToBt(p - worldCenterOfMass());
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(ToBt(f * mass_), rel);
            break;
        case ForceMode::Impulse:
            body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(f / mass_) * body_->getLinearFactor());
            body_->applyTorqueImpulse(rel.cross(ToBt(f)));
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(f) * body_->getLinearFactor());
            body_->applyTorqueImpulse(rel.cross(ToBt(f * mass_)));
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier, ForceMode mode) {
    if (isKinematic_ || !std::isfinite(force) || !position.IsFinite()) return;
    // The push acts on the nearest surface point, so a chunk beside the blast also spins.
    Vec3 at = worldCenterOfMass();
    float best = std::numeric_limits<float>::infinity();
    for (Collider* c : colliders_) {
        if (c->isTrigger()) continue;
        Vec3 p = c->ClosestPoint(position);
        float d = (p - position).sqrMagnitude();
        if (d < best) {
            best = d;
            at = p;
        }
    }
    float dist = Vec3::Distance(at, position);
    if (radius > 0.0f && dist > radius) return;
    float scale = radius > 0.0f ? 1.0f - dist / radius : 1.0f;
    Vec3 from = position - Vec3::up() * upwardsModifier;
    Vec3 dir = (at - from).normalized();
    if (dir.sqrMagnitude() < 0.5f) dir = (worldCenterOfMass() - from).normalized();
    if (dir.sqrMagnitude() < 0.5f) dir = Vec3::up();
    AddForceAtPosition(dir * (force * scale), at, mode);
}

void Rigidbody::MovePosition(Vec3 p) {
    if (!p.IsFinite()) return;
    if (!movePending_) moveRot_ = rotation();
    movePos_ = p;
    movePending_ = true;
}

void Rigidbody::MoveRotation(Quat q) {
    if (!movePending_) movePos_ = position();
    moveRot_ = q.normalized();
    movePending_ = true;
}

Vec3 Rigidbody::position() const {
    if (!inBullet_) return transform()->position();
    btTransform t = body_->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(com_));
    return FromBt(t.getOrigin());
}

Quat Rigidbody::rotation() const {
    if (!inBullet_) return transform()->rotation();
    return FromBt(body_->getWorldTransform().getRotation());
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (inBullet_) return FromBt(body_->getWorldTransform().getOrigin());
    return transform()->position() + transform()->rotation() * com_;
}

bool Rigidbody::IsSleeping() const { return inBullet_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    if (!isKinematic_) body_->activate(true);
}

void Rigidbody::Sleep() {
    if (isKinematic_ || !inBullet_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
