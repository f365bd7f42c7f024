#pragma once
// The base of every collider. A collider with a Rigidbody on its own object or above it (the
// nearest one) is part of that body; otherwise it is static.
//
// Contact messages: OnTriggerEnter/Exit and OnCollisionEnter/Exit go to every component of the
// collider's object, enabled or not, and, when the collider belongs to a Rigidbody on another
// object (a child collider of a compound body), also to every component of that body's
// object, the way the body "feels" all of its parts. Each side of a pair hears about the other
// collider. Messages come once per pair of colliders: a body touching three colliders of one
// building group hears three enters.
//
// Triggers report when at least one side has a Rigidbody (kinematic counts); solid contacts
// when at least one side is a dynamic body. A collider that is disabled, whose object is
// deactivated or destroyed, leaves the world at once and both sides hear the exit then.
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/render/Bounds.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class BodyBuilder;
class ContactTracker;
class Rigidbody;

/// Base of the three shapes. Owned by its GameObject; owns its Bullet shape and, when static or a
/// trigger, its Bullet object. Fields (center, size...) are set through setters, which tell the world.
class Collider : public Component {
public:
    /// The shape in the collider's own frame, with the transform's scale applied.
    struct Shape {
        enum class Kind { Box, Sphere, Capsule };
        Kind kind = Kind::Box;
        Vec3 center;           // offset from the object's origin, scaled
        Vec3 halfExtents;      // box
        float radius = 0;      // sphere, capsule
        float halfHeight = 0;  // capsule: half the length of the straight part
        int axis = 1;          // capsule: 0 x, 1 y, 2 z
        bool operator==(const Shape& o) const;
    };

    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    /// A trigger reports overlaps and pushes nothing. Changing it moves the collider out of
    /// the world and back, so current contacts end and begin again as the other kind.
    void SetIsTrigger(bool t);
    /// Surface friction and bounciness (0..1), read when the collider enters the world.
    float friction = 0.6f;
    float bounciness = 0.0f;

    /// The Rigidbody this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const { return world_.body; }
    /// World-space box around the collider.
    Bounds bounds() const;
    /// The point of the collider nearest to p; p itself when it is inside.
    Vec3 ClosestPoint(Vec3 p) const;
    /// The current shape (the fields and the transform's lossy scale).
    Shape WorldShape() const;
    /// Creation order, used to order contact messages.
    uint32_t serial() const { return serial_; }

    /// Joins the world; contacts begin at the next step.
    void OnEnable() override;
    /// Leaves the world at once; both sides of every current contact hear the exit now.
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// The shape for the current fields at the given scale.
    virtual Shape MakeShape(Vec3 lossyScale) const = 0;
    /// Packs the editor fields, so a change can be noticed cheaply each step.
    struct Fields {
        Vec3 a, b;
        int c = 0;
        bool operator==(const Fields&) const = default;
    };
    virtual Fields CurrentFields() const = 0;
    /// Every setter of a field calls this: the world looks at the collider again next step.
    void FieldsChanged();
    /// A shape field's setter: stores the value and lets the world remake the shape.
    template <class T>
    void ChangeField(T& field, T value) {
        field = value;
        FieldsChanged();
    }

private:
    // Only the physics world and its two helpers drive a collider's place in Bullet.
    friend class PhysicsWorld;
    friend class BodyBuilder;
    friend class ContactTracker;
    friend class Rigidbody;

    bool isTrigger_ = false;
    uint32_t serial_ = 0;

    /// Keeps s, made at scale from the current fields, as the shape the Bullet one is built from.
    void KeepBuilt(const Shape& s, Vec3 scale);
    /// True when these fields and this scale, to the bit, are the ones the built shape was made
    /// from: they make it again, so there is no need to. (Vec3's own == forgives small
    /// differences; both are plain floats without padding.)
    bool BuiltFrom(const Fields& f, Vec3 scale) const {
        return std::memcmp(&scale, &world_.builtScale, sizeof(Vec3)) == 0 &&
               std::memcmp(&f, &world_.builtFields, sizeof(Fields)) == 0;
    }

    /// The world's bookkeeping for this collider: owned by the component, written only by the
    /// physics world, its body builder and its contact tracker.
    struct WorldState {
        Rigidbody* body = nullptr;                  // attached body
        std::unique_ptr<btCollisionShape> shape;    // built from builtShape
        std::unique_ptr<btCollisionObject> object;  // static colliders and triggers only
        Shape builtShape{};
        Fields builtFields{};  // the fields and the scale builtShape was made from
        Vec3 builtScale{};
        Fields seenFields{};
        bool registered = false;
        Transform* tr = nullptr;  // own transform, cached for the per-step loops
        bool inBullet = false;    // object added to the Bullet world
        bool shapeDirty = true;
        bool readd = false;         // standalone object must leave and re-enter Bullet (layer)
        uint64_t seenVersion = 0;   // transform version the shape was last checked at
        uint64_t posedVersion = 0;  // transform version the standalone object was last posed at
        uint64_t stepVersion = 0;   // transform version read at the start of this step
        // Static and trigger objects: world pose last pushed. Attached solids: pose in the body's frame.
        Vec3 lastPos{};
        Quat lastRot{};
        int childIndex = -1;                  // index in the body's compound shape
        uint64_t order = 0;                   // when it entered the world: its place in the world's list
        bool moved = false;                   // its transform moved since the last poll (in the world's list)
        bool reshaped = false;                // a field was set since the last poll (in the world's list)
        Collider* nextOnTransform = nullptr;  // the transform's watcher list: colliders on it
    };
    WorldState world_;
};

}  // namespace engine
