#pragma once
// The pose a kinematic body should reach in the next step. Bullet reads it at the start of
// every step and derives the body's velocity from the move, so kinematic bodies push what
// they meet. A dynamic body goes without it (the world reads its pose from Bullet itself).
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
