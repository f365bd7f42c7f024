#pragma once
#include "KeyCode.h"

namespace engine {

/// A raw event from the platform or a script, before the frame turns it into touch phases.
/// Positions are screen pixels, origin at the bottom left.
struct InputEvent {
    enum class Kind { FingerDown, FingerMove, FingerUp, KeyDown, KeyUp };
    Kind kind = Kind::FingerDown;
    int finger = 0;
    float x = 0, y = 0;
    KeyCode key = KeyCode::None;
};

}  // namespace engine
