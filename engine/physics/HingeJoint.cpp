#include "HingeJoint.h"

#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include "JointFrames.h"
#include "engine/math/Mathf.h"

namespace engine {

// Bullet turns a hinge about the frame's z axis.
Quat HingeJoint::FrameRotation() const {
    Vec3 a = axis.normalized();
    if (a.sqrMagnitude() < 0.5f) a = Vec3::right();
    return Quat::FromToRotation(Vec3::forward(), a);
}

std::unique_ptr<btTypedConstraint> HingeJoint::Create(btRigidBody& a, btRigidBody* b, const JointFrames& f) {
    std::unique_ptr<btHingeConstraint> h;
    // Without a partner, the far frame is in world space on Bullet's shared fixed body.
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    h = std::make_unique<btHingeConstraint>(a, other, f.frameA, f.frameB);
    if (useLimits) {
        float lo = std::min(limitMin, limitMax) * Mathf::Deg2Rad;
        float hi = std::max(limitMin, limitMax) * Mathf::Deg2Rad;
        h->setLimit(lo, hi);
    }
    return h;
}

}  // namespace engine
