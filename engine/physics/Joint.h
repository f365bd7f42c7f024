#pragma once
// A joint ties the Rigidbody on its own object to connectedBody (or to a fixed point in the
// world when that is empty). anchor and axis are in the own object's local space. The
// connected side's frame is taken from the poses at the moment the joint first forms, so
// build the bodies in their rest pose before the joint wakes. Joined bodies do not collide
// with each other unless enableCollision is set.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

class btRigidBody;
class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct JointFrames;

/// Base of HingeJoint and CharacterJoint. Owned by its GameObject; owns its Bullet constraint,
/// which forms before the first step in which both bodies are in the world.
class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    /// The partner body; empty ties the joint to the world at the anchor.
    Ref<Rigidbody> connectedBody;
    /// Joint point and main axis in the own object's local space.
    Vec3 anchor{};
    Vec3 axis{1, 0, 0};
    /// Let the two joined bodies collide with each other.
    bool enableCollision = false;

    /// World position of the anchor.
    Vec3 worldAnchor() const;
    /// True while the constraint is live in the world.
    bool isFormed() const { return constraint_ != nullptr; }

    /// Registers; the constraint forms at the next step.
    void OnEnable() override;
    /// Removes the constraint at once.
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Rotation of the joint frame in the own object's space; its meaning per joint kind.
    virtual Quat FrameRotation() const = 0;
    /// Builds the Bullet constraint between a and b (b null: the world) with the frames given
    /// in each body's centre-of-mass frame.
    virtual std::unique_ptr<btTypedConstraint> Create(btRigidBody& a, btRigidBody* b, const JointFrames& frames) = 0;

private:
    friend class PhysicsWorld;
    std::unique_ptr<btTypedConstraint> constraint_;
    Rigidbody* own_ = nullptr;  // body the constraint was formed with
    Rigidbody* other_ = nullptr;
    bool registered_ = false;
    bool framesKnown_ = false;
    bool toWorld_ = false;  // formed without a connected body
    bool warned_ = false;   // the missing-body line was logged
    // Frames in each object's own (unscaled) frame, fixed when the joint first forms.
    Vec3 ownPos_{};
    Quat ownRot_{};
    Vec3 otherPos_{};
    Quat otherRot_{};
};

}  // namespace engine
