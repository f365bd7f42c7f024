/*
 * Turns a frame's raw events into touches, mouse state and key state that stay fixed until the
 * next frame. BeginFrame has to run before game code reads the frame: it retires fingers lifted
 * last frame, clears the one-frame flags, applies the events in order and rebuilds the touch list,
 * from which the mouse is derived. Fingers persist between frames while touches are made anew. All
 * of this is static state shared by the whole process, with no locking.
 */
#include "Input.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace engine {

namespace {
// keyHeld lasts from press to release; keyDown and keyUp mark the change and are cleared by the
// next BeginFrame.
std::array<bool, static_cast<size_t>(KeyCode::Count)> keyHeld{}, keyDown{}, keyUp{};
bool mouseHeld = false, mouseDown = false, mouseUp = false;
Vec2 mousePos;
}  // namespace

std::vector<Input::Finger>& Input::fingers() {
    static std::vector<Finger> f;
    return f;
}
std::vector<Touch>& Input::touches() {
    static std::vector<Touch> t;
    return t;
}

void Input::BeginFrame(const std::vector<InputEvent>& events, float dt) {
    auto& fs = fingers();
    // Fingers lifted last frame are gone now.
    std::erase_if(fs, [](const Finger& f) { return f.releasedThisFrame; });
    for (auto& f : fs) {
        // Taken once per frame, before the events, so a delta covers the whole frame: moves from
        // 100 to 110 to 125 give 25.
        f.previous = f.position;
        f.beganThisFrame = f.movedThisFrame = false;
        // A finger that went down and up within one frame reports Began, then Ended next frame.
        if (f.pendingUp) {
            // Later moves of a released finger are ignored, so this delayed Ended has a zero
            // delta.
            f.releasedThisFrame = true;
            f.pendingUp = false;
            f.down = false;
        }
    }
    keyDown.fill(false);
    keyUp.fill(false);
    mouseDown = mouseUp = false;

    for (const InputEvent& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::FingerDown: {
                auto it = std::find_if(fs.begin(), fs.end(), [&](const Finger& f) { return f.id == e.finger; });
                if (it != fs.end() && !it->releasedThisFrame) break;  // already down
                // An entry that already ended this frame is replaced, so no two fingers share an
                // id.
                if (it != fs.end()) fs.erase(it);
                fs.push_back({e.finger, {e.x, e.y}, {e.x, e.y}, true, false, true, false, false});
                break;
            }
            case InputEvent::Kind::FingerMove:
                for (auto& f : fs)
                    if (f.id == e.finger && f.down && !f.releasedThisFrame) {
                        f.position = {e.x, e.y};
                        f.movedThisFrame = true;
                    }
                break;
            case InputEvent::Kind::FingerUp:
                for (auto& f : fs)
                    if (f.id == e.finger && f.down && !f.releasedThisFrame) {
                        f.position = {e.x, e.y};
                        // A touch has one phase per frame, so a lift in the same frame as the
                        // press has to wait, and down stays true meanwhile.
                        if (f.beganThisFrame)
                            f.pendingUp = true;
                        else {
                            f.releasedThisFrame = true;
                            f.down = false;
                        }
                    }
                break;
            case InputEvent::Kind::KeyDown: {
                auto k = static_cast<size_t>(e.key);
                // Repeated key-down events while the key is held don't count as new presses. The
                // key indexes the arrays directly, so it must lie below KeyCode::Count.
                if (!keyHeld[k]) keyDown[k] = true;
                keyHeld[k] = true;
                break;
            }
            case InputEvent::Kind::KeyUp: {
                auto k = static_cast<size_t>(e.key);
                // A press and release within one frame leave keyDown and keyUp both set while
                // keyHeld is false, so a short tap still shows in GetKeyDown.
                if (keyHeld[k]) keyUp[k] = true;
                keyHeld[k] = false;
                break;
            }
        }
    }

    auto& ts = touches();
    ts.clear();
    for (auto& f : fs) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaTime = dt;
        // Began outranks movement: a finger that lands and slides in one frame reports Began at
        // its latest position, with deltaPosition left at its default.
        if (f.beganThisFrame) {
            t.phase = TouchPhase::Began;
        } else if (f.releasedThisFrame) {
            t.phase = TouchPhase::Ended;
            t.deltaPosition = f.position - f.previous;
        } else if (f.movedThisFrame && f.position != f.previous) {
            t.phase = TouchPhase::Moved;
            t.deltaPosition = f.position - f.previous;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        ts.push_back(t);
    }
    // The mouse follows the first finger.
    bool held = false;
    // The front touch is the oldest finger still listed, whatever its id. On an empty list the
    // body doesn't run, so the button reads as up and mousePos keeps its last value.
    for (auto& t : ts)
        if (t.fingerId == ts.front().fingerId) {
            mousePos = t.position;
            held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
            if (t.phase == TouchPhase::Began) mouseDown = true;
            if (t.phase == TouchPhase::Ended) mouseUp = true;
        }
    mouseHeld = held;
}

void Input::Reset() {
    fingers().clear();
    touches().clear();
    keyHeld.fill(false);
    keyDown.fill(false);
    keyUp.fill(false);
    mouseHeld = mouseDown = mouseUp = false;
}

int Input::touchCount() { return static_cast<int>(touches().size()); }

Touch Input::GetTouch(int i) {
    auto& ts = touches();
    if (i < 0 || i >= static_cast<int>(ts.size())) {
        Touch t;
        t.phase = TouchPhase::Ended;
        return t;
    }
    return ts[static_cast<size_t>(i)];
}

bool Input::GetMouseButton(int b) { return b == 0 && mouseHeld; }
bool Input::GetMouseButtonDown(int b) { return b == 0 && mouseDown; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && mouseUp; }
Vec2 Input::mousePosition() { return mousePos; }
bool Input::GetKey(KeyCode k) { return keyHeld[static_cast<size_t>(k)]; }
bool Input::GetKeyDown(KeyCode k) { return keyDown[static_cast<size_t>(k)]; }
bool Input::GetKeyUp(KeyCode k) { return keyUp[static_cast<size_t>(k)]; }
bool Input::anyKeyDown() {
    return mouseDown || std::any_of(keyDown.begin(), keyDown.end(), [](bool b) { return b; });
}

KeyCode KeyCodeFromName(const std::string& raw) {
    std::string n;
    // The cast to unsigned char matters: tolower is undefined for the negative values that bytes
    // above 127 give where char is signed.
    for (char c : raw) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Relies on the enum listing A to Z without gaps, so "c" becomes A + 2; digits and F keys
    // count up the same way.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    static const std::map<std::string, KeyCode> named = {{"space", KeyCode::Space},
                                                         {"return", KeyCode::Return},
                                                         {"enter", KeyCode::Return},
                                                         {"escape", KeyCode::Escape},
                                                         {"backspace", KeyCode::Backspace},
                                                         {"tab", KeyCode::Tab},
                                                         {"left", KeyCode::LeftArrow},
                                                         {"right", KeyCode::RightArrow},
                                                         {"up", KeyCode::UpArrow},
                                                         {"down", KeyCode::DownArrow},
                                                         {"leftshift", KeyCode::LeftShift},
                                                         {"rightshift", KeyCode::RightShift},
                                                         {"leftcontrol", KeyCode::LeftControl},
                                                         {"rightcontrol", KeyCode::RightControl}};
    if (auto it = named.find(n); it != named.end()) return it->second;
    if (n.size() >= 2 && n[0] == 'f') {
        // atoi gives 0 for a word like "foo", which the range check rejects, while "f7" becomes F1
        // + 6. The letter f alone has already returned above.
        int f = std::atoi(n.c_str() + 1);
        if (f >= 1 && f <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
    }
    return KeyCode::None;
}

}  // namespace engine
