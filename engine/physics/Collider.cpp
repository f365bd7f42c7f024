/*
 * Answers geometric questions about a collider and passes its changes of state on to the physics
 * world. Enabling, disabling and destroying end in PhysicsWorld calls that add or remove the
 * collider, while a setter reports only when the collider is registered. WorldShape makes a Shape
 * from the current fields and lossy scale, and both ClosestPoint and bounds place that shape with
 * the transform's position and rotation. They don't use the built shape kept in world_, so they
 * follow a change before the next step.
 */
#include "Collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <algorithm>
#include <cmath>

#include "PhysicsWorld.h"
#include "Rigidbody.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
uint32_t nextSerial = 1;

// The tolerance is 1e-6 up to magnitude 1 and grows with a beyond that: at a = 1000 a difference
// of about 0.001 still counts as equal.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-6f * std::max(1.0f, std::fabs(a)); }
bool Near(Vec3 a, Vec3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }

Vec3 AxisVector(int axis) { return axis == 0 ? Vec3::right() : (axis == 2 ? Vec3::forward() : Vec3::up()); }
}  // namespace

bool Collider::Shape::operator==(const Shape& o) const {
    // Mostly the shape is made again from the same fields and scale: the same floats, which
    // are near each other by any measure.
    if (kind == o.kind && axis == o.axis && center.x == o.center.x && center.y == o.center.y &&
        center.z == o.center.z && halfExtents.x == o.halfExtents.x && halfExtents.y == o.halfExtents.y &&
        halfExtents.z == o.halfExtents.z && radius == o.radius && halfHeight == o.halfHeight)
        return true;
    return kind == o.kind && axis == o.axis && Near(center, o.center) && Near(halfExtents, o.halfExtents) &&
           Near(radius, o.radius) && Near(halfHeight, o.halfHeight);
}

Collider::Collider() : serial_(nextSerial++) {}

// The fields are read here, not passed in, so s must come from the fields as they are now;
// otherwise BuiltFrom would match fields that never made this shape.
void Collider::KeepBuilt(const Shape& s, Vec3 scale) {
    world_.builtShape = s;
    world_.builtFields = CurrentFields();
    world_.builtScale = scale;
}

Collider::~Collider() {
    if (world_.registered && PhysicsWorld::Alive()) PhysicsWorld::Instance().RemoveCollider(this, false);
}

void Collider::SetIsTrigger(bool t) {
    // Without this return, setting the same value again would end and restart current contacts.
    if (isTrigger_ == t) return;
    isTrigger_ = t;
    if (world_.registered) PhysicsWorld::Instance().ColliderKindChanged(this);
}

void Collider::FieldsChanged() {
    if (world_.registered) PhysicsWorld::Instance().ColliderFieldsChanged(this);
}

void Collider::OnEnable() { PhysicsWorld::Instance().AddCollider(this); }
void Collider::OnDisable() {
    if (PhysicsWorld::Alive()) PhysicsWorld::Instance().RemoveCollider(this, true);
}
void Collider::OnDestroy() {
    if (PhysicsWorld::Alive()) PhysicsWorld::Instance().RemoveCollider(this, false);
}

Collider::Shape Collider::WorldShape() const { return MakeShape(transform()->lossyScale()); }

Vec3 Collider::ClosestPoint(Vec3 p) const {
    Shape s = WorldShape();
    Transform* t = transform();
    Quat r = t->rotation();
    Vec3 origin = t->position() + r * s.center;
    // Only position and rotation are undone, because the shape's sizes already include the scale.
    Vec3 q = Quat::Inverse(r) * (p - origin);
    Vec3 local;
    switch (s.kind) {
        case Shape::Kind::Box:
            local = {Mathf::Clamp(q.x, -s.halfExtents.x, s.halfExtents.x),
                     Mathf::Clamp(q.y, -s.halfExtents.y, s.halfExtents.y),
                     Mathf::Clamp(q.z, -s.halfExtents.z, s.halfExtents.z)};
            break;
        case Shape::Kind::Sphere: {
            float m = q.magnitude();
            // Testing m first also avoids dividing by zero at the centre. With radius 2, q = (4,
            // 0, 0) becomes (2, 0, 0).
            local = m <= s.radius ? q : q * (s.radius / m);
            break;
        }
        case Shape::Kind::Capsule: {
            Vec3 e = AxisVector(s.axis);
            // c0 is the nearest point on the straight part. With axis y, radius and halfHeight
            // 0.5, q = (0, 3, 0) gives c0 = (0, 0.5, 0) and local = (0, 1, 0).
            Vec3 c0 = e * Mathf::Clamp(Vec3::Dot(q, e), -s.halfHeight, s.halfHeight);
            Vec3 d = q - c0;
            float m = d.magnitude();
            local = m <= s.radius ? q : c0 + d * (s.radius / m);
            break;
        }
    }
    return origin + r * local;
}

Bounds Collider::bounds() const {
    Shape s = WorldShape();
    Transform* t = transform();
    Quat r = t->rotation();
    Vec3 origin = t->position() + r * s.center;
    Bounds b;
    b.center = origin;
    switch (s.kind) {
        case Shape::Kind::Box: {
            Vec3 ax = r * Vec3::right(), ay = r * Vec3::up(), az = r * Vec3::forward();
            Vec3 h = s.halfExtents;
            // Each world extent sums what the three turned half axes reach along it: a box of half
            // extents 1 turned 45 degrees about z gets about 1.41 in x and y, and 1 in z.
            b.extents = {std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
                         std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
                         std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z};
            break;
        }
        case Shape::Kind::Sphere:
            b.extents = {s.radius, s.radius, s.radius};
            break;
        case Shape::Kind::Capsule: {
            Vec3 e = r * AxisVector(s.axis) * s.halfHeight;
            b.extents = {std::fabs(e.x) + s.radius, std::fabs(e.y) + s.radius, std::fabs(e.z) + s.radius};
            break;
        }
    }
    return b;
}

}  // namespace engine
