/*
 * Turns the capsule's fields and a scale into a radius and a straight half-length.
 */
#include "CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

Collider::Shape CapsuleCollider::MakeShape(Vec3 s) const {
    Shape r;
    r.kind = Shape::Kind::Capsule;
    r.axis = direction_ < 0 || direction_ > 2 ? 1 : direction_;
    r.center = Vec3::Scale(center_, s);
    Vec3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    float along = a[r.axis];
    float across = std::max(a[(r.axis + 1) % 3], a[(r.axis + 2) % 3]);
    r.radius = std::fabs(radius_) * across;
    // Height 1 and radius 0.5 along y at scale (3, 1, 1) give radius 1.5, full 3 and halfHeight 0.
    float full = std::max(std::fabs(height_) * along, 2.0f * r.radius);
    r.halfHeight = full * 0.5f - r.radius;
    return r;
}

}  // namespace engine
