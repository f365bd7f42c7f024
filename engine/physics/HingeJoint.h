#pragma once
#include "Joint.h"

namespace engine {

/// Turns about axis only (elbows, knees). With useLimits the angle stays in
/// [limitMin, limitMax] degrees, measured from the pose in which the joint formed.
class HingeJoint : public Joint {
public:
    bool useLimits = true;
    float limitMin = -90.0f;
    float limitMax = 0.0f;

protected:
    Quat FrameRotation() const override;
    std::unique_ptr<btTypedConstraint> Create(btRigidBody& a, btRigidBody* b, const JointFrames& frames) override;
};

}  // namespace engine
