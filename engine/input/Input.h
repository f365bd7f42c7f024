#pragma once
#include <array>
#include <vector>

#include "InputEvent.h"
#include "KeyCode.h"
#include "Touch.h"
#include "engine/math/Vec2.h"

namespace engine {

/// Touches, the mouse and keys as game code reads them during one frame. The runtime feeds the
/// frame's raw events in with BeginFrame. The mouse is the first touch: button 0 is down while
/// finger 0 touches.
class Input {
public:
    static int touchCount();
    /// The i-th touch of this frame; an out-of-range index gives an ended touch at the origin.
    static Touch GetTouch(int i);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool anyKeyDown();
    static bool touchSupported() { return true; }

    /// Turns this frame's raw events into touch phases and key states.
    static void BeginFrame(const std::vector<InputEvent>& events, float unscaledDeltaTime);
    /// Forgets every finger and key (scene reset in tests, focus loss).
    static void Reset();

private:
    struct Finger {
        int id;
        Vec2 position, previous;
        bool down, releasedThisFrame, beganThisFrame, movedThisFrame, pendingUp;
    };
    static std::vector<Finger>& fingers();
    static std::vector<Touch>& touches();
};

/// Screen size in pixels, set by the platform (the headless default is a 720 x 1280 phone).
struct Screen {
    /// The values below, at their defaults; Engine::ResetGlobals puts them back with `= {}`.
    struct State {
        int width = 720;
        int height = 1280;
        float dpi = 320.0f;
    };
    static State state;

    static constexpr int& width = state.width;
    static constexpr int& height = state.height;
    static constexpr float& dpi = state.dpi;
};
inline Screen::State Screen::state;

}  // namespace engine
