#pragma once
// A body that physics moves. Colliders on the same object, and on children that have no
// Rigidbody of their own, belong to it and move with it (one compound body). Without any
// collider the body still falls, with a small default inertia.
//
// Who owns the pose: while the body is dynamic, physics writes the transform after every step;
// code that moves the transform anyway (the track follower, a reset) teleports the body before
// the next step and keeps its velocity. A kinematic body follows its transform and pushes
// dynamic bodies out of the way with the speed it was moved at.
#include <cstdint>
#include <memory>
#include <vector>

#include "ForceMode.h"
#include "RigidbodyConstraints.h"
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

class btRigidBody;
class btCompoundShape;
class btMotionState;

namespace engine {

class Collider;
class Joint;
class PhysicsWorld;
class BodyBuilder;
class ContactTracker;

/// A simulated body. Owned by its GameObject; owns its Bullet body. Joins the world in OnEnable,
/// leaves it in OnDisable; its settings take effect at once or before the next step.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Linear velocity of the centre of mass, world units per second.
    Vec3 velocity() const;
    /// Takes effect at once (also on a body that only enters the world at the next step).
    void SetVelocity(Vec3 v);
    /// Radians per second about world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);

    bool isKinematic() const { return isKinematic_; }
    /// A kinematic body is moved only by its transform. Switching back to dynamic starts the
    /// body at rest; set a velocity after the switch to launch it.
    void SetIsKinematic(bool k);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool g);
    float mass() const { return mass_; }
    /// Non-positive masses are refused with a log line.
    void SetMass(float m);
    /// Slows the body by v / (1 + drag * dt) each step, like air resistance.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    /// Adds to the next step (Force, Acceleration) or changes the velocity now (Impulse,
    /// VelocityChange). Wakes the body.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    /// A push away from position, at the point of the body's colliders nearest to it, fading
    /// linearly to nothing at radius (radius 0: no fall-off). upwardsModifier lowers the apparent
    /// centre, which lifts what it throws. Bodies beyond radius are not touched.
    void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// Moves the body to p during the next step: smoothly for a kinematic body (it carries
    /// what it touches), as a teleport for a dynamic one.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);
    /// The body's pose: the simulated one while it is in the world, else the transform's.
    Vec3 position() const;
    Quat rotation() const;
    /// World position of the centre of mass.
    Vec3 worldCenterOfMass() const;

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    /// Colliders that currently make up this body (in creation order).
    const std::vector<Collider*>& attachedColliders() const { return world_.colliders; }

    /// Joins the world (built before the next step); claims the colliders below it.
    void OnEnable() override;
    /// Leaves the world; its colliders become static or join a body further up.
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Only the physics world and its two helpers drive a body's place in Bullet; game code and
    // the rest of the engine go through the public members above.
    friend class PhysicsWorld;
    friend class BodyBuilder;
    friend class ContactTracker;
    friend class Joint;

    // Settings, mirrored into Bullet when the body exists (read by the world through the getters).
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    /// The world's bookkeeping for this body: owned by the component, written only by the
    /// physics world, its body builder and its contact tracker.
    struct WorldState {
        std::unique_ptr<btMotionState> motion;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;
        std::vector<Collider*> colliders;  // solid and trigger colliders attached to this body
        std::vector<Joint*> joints;        // joints whose constraint touches this body
        Vec3 com{};                        // centre of mass in the object's frame (unscaled)
        bool comAtOrigin = true;           // com is zero
        bool registered = false;           // known to the world
        Transform* tr = nullptr;           // own transform, cached for the per-step loops
        bool inBullet = false;             // added to the Bullet world
        bool shapeDirty = true;            // parts or their shapes changed
        bool readd = false;                // only needs to leave and re-enter Bullet (kind, layer)
        uint64_t seenVersion = 0;          // transform version after our last read or write
        Vec3 lastPos{};
        Quat lastRot{};
        bool movePending = false;
        Vec3 movePos{};
        Quat moveRot{};
        Vec3 preStepVelocity{};   // at the start of the last step: the impact speed of a contact it began
        float dampingDt = -1.0f;  // step length the Bullet damping was computed for
        Vec3 inertia{};           // local inertia for mass_, from the last shape build
        bool built = false;       // the shape and mass have been built once
        bool activeBeforeStep = false;
        bool kinematicMoved = false;  // a MovePosition/MoveRotation moved a kinematic body this step
        int resizedSlot = -1;         // its place among the bodies resized in this build pass
    };
    WorldState world_;
};
}  // namespace engine
