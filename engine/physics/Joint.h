#pragma once
// A joint ties the Rigidbody on its own object to connectedBody (or to a fixed point in the
// world when that is empty). anchor and axis are in the own object's local space. The
// connected side's frame is taken from the poses at the moment the joint first forms, so
// build the bodies in their rest pose before the joint wakes. Joined bodies do not collide
// with each other unless enableCollision is set.
#include <memory>

#include "../core/Component.h"
#include "../core/Ref.h"
#include "../math/Quat.h"
#include "../math/Vec3.h"

class PhysicsWorld;
class Rigidbody;
class btRigidBody;
class btTypedConstraint;
struct JointFrames;

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vec3 anchor{};
    Vec3 axis{1, 0, 0};
    bool enableCollision = false;

    /// World position of the anchor.
    Vec3 worldAnchor() const;
    /// True while the constraint is live in the world.
    bool isFormed() const { return constraint_ != nullptr; }

    void OnEnable() override;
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
    Rigidbody* own_ = nullptr;        // body the constraint was formed with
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
