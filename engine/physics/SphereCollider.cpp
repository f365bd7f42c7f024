/*
 * Turns the sphere's fields and a scale into a collision shape that stays round under uneven
 * scale.
 */
#include "SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

Collider::Shape SphereCollider::MakeShape(Vec3 s) const {
    Shape r;
    r.kind = Shape::Kind::Sphere;
    r.center = Vec3::Scale(center_, s);
    // Signs are dropped: radius 0.5 under scale (1, -3, 2) gives 1.5.
    r.radius = std::fabs(radius_) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return r;
}

}  // namespace engine
