#pragma once
// The two frames a joint ties together, each in its body's centre-of-mass frame (frameB in
// world space when the joint holds a body to the world). Handed to Joint::Create.
#include <LinearMath/btTransform.h>

namespace engine {

struct JointFrames {
    btTransform frameA;
    btTransform frameB;
};

}  // namespace engine
