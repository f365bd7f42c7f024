#include "CharacterJoint.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>

#include <cmath>

#include "BulletMath.h"
#include "JointFrames.h"
#include "engine/math/Mathf.h"

namespace engine {

// Bullet's cone twists about the frame's x axis; y follows swingAxis.
Quat CharacterJoint::FrameRotation() const {
    Vec3 x = axis.normalized();
    if (x.sqrMagnitude() < 0.5f) x = Vec3::right();
    Vec3 y = Vec3::ProjectOnPlane(swingAxis, x).normalized();
    if (y.sqrMagnitude() < 0.5f)
        y = Vec3::ProjectOnPlane(std::fabs(x.y) < 0.9f ? Vec3::up() : Vec3::forward(), x).normalized();
    Vec3 z = Vec3::Cross(x, y);
    // LookRotation turns +z onto its forward and +y toward its up.
    return Quat::LookRotation(z, y);
}

std::unique_ptr<btTypedConstraint> CharacterJoint::Create(btRigidBody& a, btRigidBody* b, const JointFrames& f) {
    // Bullet's twist range is symmetric; an uneven one is centred by turning the far frame.
    float lo = std::min(lowTwistLimit, highTwistLimit), hi = std::max(lowTwistLimit, highTwistLimit);
    float mid = (lo + hi) * 0.5f * Mathf::Deg2Rad;
    float span = std::max((hi - lo) * 0.5f, 0.0f) * Mathf::Deg2Rad;
    btTransform frameB = f.frameB;
    frameB.setRotation(frameB.getRotation() * btQuaternion(btVector3(1, 0, 0), -mid));
    std::unique_ptr<btConeTwistConstraint> c;
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    c = std::make_unique<btConeTwistConstraint>(a, other, f.frameA, frameB);
    // Bullet's first swing span turns about the frame's z (toward y), the second about y.
    c->setLimit(std::max(swing2Limit, 0.0f) * Mathf::Deg2Rad, std::max(swing1Limit, 0.0f) * Mathf::Deg2Rad, span);
    return c;
}

}  // namespace engine
