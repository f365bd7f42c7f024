#pragma once
#include "engine/math/Vec3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// The nearest hit of Physics::Raycast. Pointers are valid until the end of the frame.
struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    /// The collider's rigid body, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The rigid body's transform, or the collider's when it has none.
    Transform* transform = nullptr;
};

}  // namespace engine
