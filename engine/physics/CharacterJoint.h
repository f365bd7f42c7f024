#pragma once
#include "Joint.h"

namespace engine {

/// A ball joint with a cone and a twist limit (hips, shoulders, neck): twists about axis
/// within [lowTwistLimit, highTwistLimit] degrees and swings away from it by at most
/// swing1Limit degrees toward swingAxis' normal and swing2Limit degrees toward swingAxis.
class CharacterJoint : public Joint {
public:
    Vec3 swingAxis{0, 1, 0};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 20.0f;
    float swing1Limit = 30.0f;
    float swing2Limit = 30.0f;

protected:
    Quat FrameRotation() const override;
    std::unique_ptr<btTypedConstraint> Create(btRigidBody& a, btRigidBody* b, const JointFrames& frames) override;
};

}  // namespace engine
