#pragma once
#include "engine/math/Vec2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger in one frame. Positions are screen pixels with the origin at the bottom left.
struct Touch {
    int fingerId = 0;
    Vec2 position;
    /// Movement since the previous frame, in pixels.
    Vec2 deltaPosition;
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
