#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {

/// What a pointer handler learns about the press it is told of. Made by the EventSystem and
/// valid only during the call; copy what you need.
struct PointerEventData {
    /// The finger (touch id; 0 for the mouse).
    int pointerId = 0;
    /// Where the pointer is now and where it went down, in screen pixels from the bottom left.
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;
    /// The top-most raycast-target object under the pointer now (may be null on release).
    GameObject* pointerCurrentRaycast = nullptr;
    /// The object that took the press (the handler of pointer down, else of click).
    GameObject* pointerPress = nullptr;
    /// The object the press actually hit.
    GameObject* rawPointerPress = nullptr;
    /// Still a click candidate (false after the press was cancelled).
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0.0f;
    /// A handler may mark the event as used; bubbling stops at the first handler anyway.
    bool used = false;
    void Use() { used = true; }
};

}  // namespace engine
