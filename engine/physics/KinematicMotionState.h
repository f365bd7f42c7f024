#pragma once
// The pose a kinematic body should reach in the next step. Bullet reads it at the start of
// every step and derives the body's velocity from the move, so kinematic bodies push what
// they meet. For dynamic bodies Bullet writes the simulated pose into it after each step.
#include <LinearMath/btMotionState.h>
#include <LinearMath/btTransform.h>

namespace engine {

class KinematicMotionState : public btMotionState {
public:
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = target; }
    void setWorldTransform(const btTransform& t) override { target = t; }
};

}  // namespace engine
