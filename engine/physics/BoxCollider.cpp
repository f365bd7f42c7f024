/*
 * Scales the box fields; fabs keeps mirrored scales from giving negative extents: size 2 at scale
 * -3 gives 3.
 */
#include "BoxCollider.h"

#include <cmath>

namespace engine {

Collider::Shape BoxCollider::MakeShape(Vec3 s) const {
    Shape r;
    r.kind = Shape::Kind::Box;
    r.center = Vec3::Scale(center_, s);
    r.halfExtents = {std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f, std::fabs(size_.z * s.z) * 0.5f};
    return r;
}

}  // namespace engine
