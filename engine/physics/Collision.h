#pragma once
#include <vector>

#include "ContactPoint.h"
#include "engine/math/Vec3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// What OnCollisionEnter/Exit receive: the other side of a solid contact. Owned by the physics
/// world and reused; valid only during the call, so copy what you need to keep.
class Collision {
public:
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's object.
    GameObject* gameObject = nullptr;
    /// The other side's rigid body, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The other rigid body's transform, or the other collider's when it has none.
    Transform* transform = nullptr;
    /// Velocity of the other side minus this side's at the start of the step in which the
    /// contact began, before the solver acted on it: the impact speed, not what the solver
    /// left. On exit: the velocities after the step.
    Vec3 relativeVelocity;
    /// Contact points at the start of the contact; empty on exit.
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace engine
