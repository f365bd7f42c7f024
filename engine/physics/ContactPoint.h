#pragma once
#include "engine/math/Vec3.h"

namespace engine {

class Collider;

/// One point of a contact, as seen by the object receiving the message: the normal points
/// from the other collider toward this one. Valid only during the call that hands it out.
struct ContactPoint {
    Vec3 point;
    Vec3 normal;
    /// Signed distance between the surfaces; negative while they overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace engine
