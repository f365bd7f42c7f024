/*
 * Holds one Bullet body and passes velocities, forces and poses straight to it, while kind,
 * gravity, mass and constraints are kept in fields that PhysicsWorld is told about once the body
 * is registered. The Bullet body exists from construction, so a velocity can be set before the
 * world adds it. Pose reads use the transform until inBullet is set. Move requests are only stored
 * here as a pending target.
 */
#include "Rigidbody.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>
#include <limits>

#include "BulletMath.h"
#include "Collider.h"
#include "KinematicMotionState.h"
#include "PhysicsWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Mass zero and a null shape are placeholders. The user pointer leads from a Bullet body back to
// its component. WorldState declares motion before body, so the body is destroyed before the
// motion state it points to.
Rigidbody::Rigidbody() {
    world_.motion = std::make_unique<KinematicMotionState>();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, world_.motion.get(), nullptr);
    world_.body = std::make_unique<btRigidBody>(info);
    world_.body->setUserPointer(this);
    world_.body->setUserIndex(1);
}

Rigidbody::~Rigidbody() {
    if (world_.registered && PhysicsWorld::Alive()) PhysicsWorld::Instance().RemoveBody(this, false);
}

void Rigidbody::OnEnable() { PhysicsWorld::Instance().AddBody(this); }
void Rigidbody::OnDisable() {
    if (PhysicsWorld::Alive()) PhysicsWorld::Instance().RemoveBody(this, true);
}
void Rigidbody::OnDestroy() {
    if (PhysicsWorld::Alive()) PhysicsWorld::Instance().RemoveBody(this, false);
}

Vec3 Rigidbody::velocity() const { return FromBt(world_.body->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vec3 v) {
    if (!v.IsFinite()) {
        Log::Warning("Rigidbody on " + name() + ": velocity is not a finite number, ignored");
        return;
    }
    // Frozen axes stay frozen whatever the game asks for.
    world_.body->setLinearVelocity(ToBt(v) * world_.body->getLinearFactor());
    // Bullet does not wake a sleeping body when its velocity is set; without this the new velocity
    // would have no effect until something else woke it.
    if (!isKinematic_) world_.body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return FromBt(world_.body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!w.IsFinite()) return;
    world_.body->setAngularVelocity(ToBt(w) * world_.body->getAngularFactor());
    if (!isKinematic_) world_.body->activate(true);
}

void Rigidbody::SetIsKinematic(bool k) {
    // Repeating the current value must not reach the velocity reset below, or it would stop a
    // moving body.
    if (isKinematic_ == k) return;
    isKinematic_ = k;
    // A body let go starts from rest: whatever Bullet derived from the kinematic moves is not
    // a velocity the game gave it.
    world_.body->setLinearVelocity(btVector3(0, 0, 0));
    world_.body->setAngularVelocity(btVector3(0, 0, 0));
    if (world_.registered) PhysicsWorld::Instance().BodyKindChanged(this);
}

void Rigidbody::SetUseGravity(bool g) {
    if (useGravity_ == g) return;
    useGravity_ = g;
    if (world_.registered) PhysicsWorld::Instance().BodyKindChanged(this);
}

void Rigidbody::SetMass(float m) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives;
    // infinity needs the second test.
    if (!(m > 0.0f) || !std::isfinite(m)) {
        Log::Warning("Rigidbody on " + name() + ": mass must be positive, kept " + std::to_string(mass_));
        return;
    }
    mass_ = m;
    if (world_.registered) PhysicsWorld::Instance().BodyKindChanged(this);
}

// Negative and NaN drag both become 0, given this argument order of std::max. A dampingDt of -1
// matches no real step length, which marks the Bullet damping as out of date.
void Rigidbody::SetDrag(float d) {
    drag_ = std::max(0.0f, d);
    world_.dampingDt = -1.0f;
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    world_.dampingDt = -1.0f;
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (world_.registered) PhysicsWorld::Instance().BodyKindChanged(this);
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    if (isKinematic_ || !f.IsFinite()) return;
    switch (mode) {
        case ForceMode::Force:
            world_.body->applyCentralForce(ToBt(f));
            break;
        // Bullet divides force by mass, so multiplying first cancels it: 3 on a mass of 2 applies
        // 6 and accelerates by 3.
        case ForceMode::Acceleration:
            world_.body->applyCentralForce(ToBt(f * mass_));
            break;
        // Through our own mass: the Bullet body may not have its mass yet in the step it joins.
        case ForceMode::Impulse:
            world_.body->setLinearVelocity(world_.body->getLinearVelocity() +
                                           ToBt(f / mass_) * world_.body->getLinearFactor());
            break;
        case ForceMode::VelocityChange:
            world_.body->setLinearVelocity(world_.body->getLinearVelocity() + ToBt(f) * world_.body->getLinearFactor());
            break;
    }
    world_.body->activate(true);
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    if (isKinematic_ || !t.IsFinite()) return;
    switch (mode) {
        case ForceMode::Force:
            world_.body->applyTorque(ToBt(t));
            break;
        case ForceMode::Acceleration:
            world_.body->applyTorque(ToBt(t * mass_));
            break;
        case ForceMode::Impulse:
            world_.body->applyTorqueImpulse(ToBt(t));
            break;
        // setAngularVelocity applies no axis factor itself, so frozen axes are masked here.
        case ForceMode::VelocityChange:
            world_.body->setAngularVelocity(world_.body->getAngularVelocity() +
                                            ToBt(t) * world_.body->getAngularFactor());
            break;
    }
    world_.body->activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    if (isKinematic_ || !f.IsFinite() || !p.IsFinite()) return;
    // Lever arm from the centre of mass, in world axes, as Bullet expects it.
    btVector3 rel = ToBt(p - worldCenterOfMass());
    switch (mode) {
        case ForceMode::Force:
            world_.body->applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            world_.body->applyForce(ToBt(f * mass_), rel);
            break;
        // An off-centre impulse is split into a linear part, f / mass, and a spin part, rel x f.
        // With rel (1,0,0) and f (0,2,0) the angular impulse is (0,0,2).
        case ForceMode::Impulse:
            world_.body->setLinearVelocity(world_.body->getLinearVelocity() +
                                           ToBt(f / mass_) * world_.body->getLinearFactor());
            world_.body->applyTorqueImpulse(rel.cross(ToBt(f)));
            break;
        case ForceMode::VelocityChange:
            world_.body->setLinearVelocity(world_.body->getLinearVelocity() + ToBt(f) * world_.body->getLinearFactor());
            world_.body->applyTorqueImpulse(rel.cross(ToBt(f * mass_)));
            break;
    }
    world_.body->activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier, ForceMode mode) {
    if (isKinematic_ || !std::isfinite(force) || !position.IsFinite()) return;
    // The push acts on the nearest surface point, so a chunk beside the blast also spins.
    Vec3 at = worldCenterOfMass();
    // Starting at infinity lets the first solid collider win; with none, the push stays at the
    // centre of mass and causes no spin.
    float best = std::numeric_limits<float>::infinity();
    for (Collider* c : world_.colliders) {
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
    // Fall-off uses the true centre, not the lowered one: radius 10 and distance 4 scale a force
    // of 100 to 60.
    float scale = radius > 0.0f ? 1.0f - dist / radius : 1.0f;
    Vec3 from = position - Vec3::up() * upwardsModifier;
    Vec3 dir = (at - from).normalized();
    // A unit vector has squared length 1, so 0.5 separates a real direction from a zero one, as
    // when the surface point coincides with the lowered centre.
    if (dir.sqrMagnitude() < 0.5f) dir = (worldCenterOfMass() - from).normalized();
    if (dir.sqrMagnitude() < 0.5f) dir = Vec3::up();
    AddForceAtPosition(dir * (force * scale), at, mode);
}

void Rigidbody::MovePosition(Vec3 p) {
    if (!p.IsFinite()) return;
    // The first request of a pending move captures the other half of the pose, so moving alone
    // keeps the rotation, and a following MoveRotation keeps this target.
    if (!world_.movePending) world_.moveRot = rotation();
    world_.movePos = p;
    world_.movePending = true;
}

void Rigidbody::MoveRotation(Quat q) {
    if (!world_.movePending) world_.movePos = position();
    world_.moveRot = q.normalized();
    world_.movePending = true;
}

Vec3 Rigidbody::position() const {
    if (!world_.inBullet) return transform()->position();
    // Bullet's origin is the centre of mass, so the offset is undone in the body's rotated frame:
    // unrotated, origin (0,5,0) with com (0,1,0) gives (0,4,0).
    btTransform t = world_.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(world_.com));
    return FromBt(t.getOrigin());
}

Quat Rigidbody::rotation() const {
    if (!world_.inBullet) return transform()->rotation();
    return FromBt(world_.body->getWorldTransform().getRotation());
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (world_.inBullet) return FromBt(world_.body->getWorldTransform().getOrigin());
    return transform()->position() + transform()->rotation() * world_.com;
}

bool Rigidbody::IsSleeping() const { return world_.inBullet && world_.body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    if (!isKinematic_) world_.body->activate(true);
}

void Rigidbody::Sleep() {
    if (isKinematic_ || !world_.inBullet) return;
    // Cleared so that a later wake-up does not resume the old motion.
    world_.body->setLinearVelocity(btVector3(0, 0, 0));
    world_.body->setAngularVelocity(btVector3(0, 0, 0));
    world_.body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
