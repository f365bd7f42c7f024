/*
 * Connects the engine to a browser page through Emscripten's HTML5 API. The constructor makes the
 * WebGL context first, then sizes the canvas, registers the listeners and opens audio; without a
 * context it stops early and leaves an error text. Callbacks turn page events into InputEvents,
 * with positions in canvas pixels and y pointing up, and one queue holds them in order of arrival
 * until PollEvents. Touches and the mouse share one table of finger slots, so a finger keeps its
 * index from press to release. Outside the browser build only the address check is compiled.
 */
#include "WebPlatform.h"

#include <algorithm>
#include <cmath>

#include "WebAudio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif

namespace engine {

std::string WebPlatform::PageAddress(const std::string& url, const std::string& assetsFolder) {
    // This runs before the scheme is looked at, so web addresses with quotes, angle brackets,
    // backslashes or control characters are refused too. The unsigned cast keeps UTF-8 bytes from
    // 0x80 up from comparing as negative, which would count them as control characters.
    bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>';
    });
    if (!clean || url.empty()) return "";
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) return url;
    // A page shipped in the bundle: the page server has it at the same path below the site.
    std::string root = "file://" + assetsFolder;
    // The closing slash makes the match end at a folder boundary, so "/assets" does not also admit
    // "/assets2/a.html".
    if (!root.empty() && root.back() != '/') root += '/';
    if (url.rfind(root, 0) == 0) {
        std::string rel = url.substr(root.size());
        // The rest must stay a path below the page: ".." could climb out, a colon could make it
        // read as another scheme, and a leading slash would restart at the site's root or name
        // another host. The test for ".." is plain, so a file name such as "a..b" is refused as
        // well.
        if (rel.empty() || rel.find("..") != std::string::npos || rel.find(':') != std::string::npos ||
            rel.front() == '/')
            return "";
        return rel;
    }
    return "";
}

#if defined(__EMSCRIPTEN__)
namespace {
// user is the pointer that Listen registered; the destructor takes the callbacks down before it
// goes stale.
WebPlatform* Self(void* user) { return static_cast<WebPlatform*>(user); }

EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* user) {
    Self(user)->OnTouch(type, e);
    return EM_TRUE;  // no scrolling, no zoom, no mouse events made up from the touch
}
EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* user) {
    Self(user)->OnMouse(type, e);
    return EM_TRUE;
}
EM_BOOL KeyCallback(int type, const EmscriptenKeyboardEvent* e, void* user) {
    Self(user)->OnKey(type, e);
    return EM_FALSE;  // the browser's own keys (reload, zoom) keep working
}
EM_BOOL ResizeCallback(int, const EmscriptenUiEvent*, void* user) {
    Self(user)->Resize();
    return EM_FALSE;
}
EM_BOOL OrientationCallback(int, const EmscriptenOrientationChangeEvent*, void* user) {
    Self(user)->Resize();
    return EM_FALSE;
}
EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    Self(user)->OnVisibility(e->hidden);
    return EM_FALSE;
}

// Works from the code of the physical key, not the character typed, so positions stay the same on
// every keyboard layout. Keys without a match give None, which OnKey drops.
KeyCode MapKey(const EmscriptenKeyboardEvent& e) {
    const std::string code = e.code;
    // "KeyD" gives 'D' - 'A' = 3, so KeyCode::A + 3. This needs the letters to be consecutive in
    // KeyCode, as the digits and F keys below must be.
    if (code.size() == 4 && code.rfind("Key", 0) == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.rfind("Digit", 0) == 0 && code[5] >= '0' && code[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
    // "F5" gives n = 5 and so F1 + 4. For text that is no number atoi gives 0, which the range
    // check rejects; "F13" fails it too and ends as None.
    if (code.size() >= 2 && code[0] == 'F' && code.size() <= 3) {
        int n = std::atoi(code.c_str() + 1);
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (n - 1));
    }
    static const std::pair<const char*, KeyCode> named[] = {{"Space", KeyCode::Space},
                                                            {"Enter", KeyCode::Return},
                                                            {"Escape", KeyCode::Escape},
                                                            {"Backspace", KeyCode::Backspace},
                                                            {"Tab", KeyCode::Tab},
                                                            {"ArrowLeft", KeyCode::LeftArrow},
                                                            {"ArrowRight", KeyCode::RightArrow},
                                                            {"ArrowUp", KeyCode::UpArrow},
                                                            {"ArrowDown", KeyCode::DownArrow},
                                                            {"ShiftLeft", KeyCode::LeftShift},
                                                            {"ShiftRight", KeyCode::RightShift},
                                                            {"ControlLeft", KeyCode::LeftControl},
                                                            {"ControlRight", KeyCode::RightControl}};
    for (const auto& [name, key] : named)
        if (code == name) return key;
    return KeyCode::None;
}
}  // namespace

WebPlatform::WebPlatform(const std::string& canvas) : canvas_(canvas) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // The renderer draws into its own multisampled target and copies the result here, so the
    // page's buffer needs neither depth nor samples.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(canvas_.c_str(), &attrs);
    // Failure comes back as zero or a negative code. Storing 0 keeps ok() false and stops the
    // destructor from destroying a context that was never made.
    if (context_ <= 0) {
        error_ = "this browser offers no WebGL 2";
        context_ = 0;
        return;
    }
    emscripten_webgl_make_context_current(context_);
    // The listeners report only later changes, so the first size has to be read here.
    Resize();
    Listen(true);
    // The formatter reads the script below as C++ and would split its ===.
    // clang-format off
    haptics_ = EM_ASM_INT({
        return (typeof navigator.vibrate === 'function' && (navigator.maxTouchPoints || 0) > 0) ? 1 : 0;
    }) != 0;
    // clang-format on
    memoryMB_ = EM_ASM_INT({ return Math.round((navigator.deviceMemory || 2) * 1024); });
    audio_ = std::make_unique<WebAudio>();
    // Missing audio does not fail the platform: audio_ becomes null and the game runs silently.
    if (!audio_->Open()) audio_.reset();
}

// The page events the game follows; Listen(false) takes down the same list.
void WebPlatform::Listen(bool on) {
    // Registering a null callback removes the one set for that event and target.
    void* me = on ? this : nullptr;
    // A generic lambda, because touch, mouse, key and page callbacks have different signatures.
    auto cb = [on](auto callback) { return on ? callback : nullptr; };
    const char* c = canvas_.c_str();
    // The browser keeps sending a touch's events to the element where it began, so listening on
    // the canvas is enough even when the finger slides off it.
    emscripten_set_touchstart_callback(c, me, EM_TRUE, cb(TouchCallback));
    emscripten_set_touchmove_callback(c, me, EM_TRUE, cb(TouchCallback));
    emscripten_set_touchend_callback(c, me, EM_TRUE, cb(TouchCallback));
    emscripten_set_touchcancel_callback(c, me, EM_TRUE, cb(TouchCallback));
    emscripten_set_mousedown_callback(c, me, EM_TRUE, cb(MouseCallback));
    // Moves and releases are followed on the whole page, so a drag that leaves the canvas ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, me, EM_TRUE, cb(MouseCallback));
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, me, EM_TRUE, cb(MouseCallback));
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, me, EM_TRUE, cb(KeyCallback));
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, me, EM_TRUE, cb(KeyCallback));
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, me, EM_FALSE, cb(ResizeCallback));
    emscripten_set_orientationchange_callback(me, EM_FALSE, cb(OrientationCallback));
    emscripten_set_visibilitychange_callback(me, EM_FALSE, cb(VisibilityCallback));
}

WebPlatform::~WebPlatform() {
    // The callbacks hold a raw pointer to this object, so they go before anything they use.
    Listen(false);
    audio_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebPlatform::Resize() {
    double w = 0, h = 0;
    // A canvas that is not laid out can measure zero. Keeping the last good size means ToPixels
    // never divides by zero.
    if (emscripten_get_element_css_size(canvas_.c_str(), &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1) return;
    cssW_ = w;
    cssH_ = h;
    double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
    // A 360x640 canvas on a 3x screen is capped to ratio 2: 720x1280, or 921,600 pixels, within
    // the limit. A 1920x1080 canvas at ratio 1 has 2,073,600, so the ratio drops to sqrt(1.5e6 /
    // 2073600), about 0.85, and the buffer becomes 1633x919.
    if (w * h * ratio * ratio > kMaxPixels) ratio = std::sqrt(kMaxPixels / (w * h));
    drawableW_ = std::max(1, static_cast<int>(std::lround(w * ratio)));
    drawableH_ = std::max(1, static_cast<int>(std::lround(h * ratio)));
    emscripten_set_canvas_element_size(canvas_.c_str(), drawableW_, drawableH_);
}

// CSS y grows downwards and engine y upwards, hence the subtraction. With a 360x640 canvas and a
// 720x1280 buffer, (90, 160) becomes (180, 960). The clamp holds a drag that leaves the canvas at
// its edge.
void WebPlatform::ToPixels(double cssX, double cssY, float& px, float& py) const {
    double sx = drawableW_ / cssW_, sy = drawableH_ / cssH_;
    px = static_cast<float>(std::clamp(cssX * sx, 0.0, static_cast<double>(drawableW_)));
    py = static_cast<float>(std::clamp(drawableH_ - cssY * sy, 0.0, static_cast<double>(drawableH_)));
}

int WebPlatform::FingerSlot(long identifier, bool allocate) {
    // The mouse's entry is skipped because its identifier of -1 is a placeholder, not one from the
    // browser.
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].used && !fingers_[i].mouse && fingers_[i].identifier == identifier) return static_cast<int>(i);
    if (!allocate) return -1;
    // Takes the lowest free slot. If finger 0 lifts while finger 1 stays down, the next touch
    // becomes finger 0 and finger 1 keeps its number.
    for (size_t i = fingers_[0].used ? 1 : 0; i < fingers_.size(); ++i)
        if (!fingers_[i].used) {
            fingers_[i] = {identifier, true, false, 0, 0};
            return static_cast<int>(i);
        }
    // With all ten slots taken the new touch is ignored, and so are its later moves and its
    // release, as they find no slot either.
    return -1;
}

// Queues a FingerUp at each finger's last position, so the game sees an end to every press. A
// touch end that arrives later finds no slot and is dropped.
void WebPlatform::ReleaseAllFingers() {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].used) {
            queued_.push_back({InputEvent::Kind::FingerUp, static_cast<int>(i), fingers_[i].x, fingers_[i].y});
            fingers_[i].used = false;
        }
}

void WebPlatform::OnTouch(int type, const void* raw) {
    const auto& e = *static_cast<const EmscriptenTouchEvent*>(raw);
    bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    // A cancelled touch (the browser took the gesture) counts as lifted.
    bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        // The event also lists touches that are merely still down. Without this check, a second
        // finger landing would press the first one again.
        if (!t.isChanged) continue;
        // Only a touch start may claim a slot; a move or release of an unknown touch is skipped.
        int slot = FingerSlot(t.identifier, down);
        if (slot < 0) continue;
        Finger& f = fingers_[static_cast<size_t>(slot)];
        ToPixels(static_cast<double>(t.targetX), static_cast<double>(t.targetY), f.x, f.y);
        auto kind =
            down ? InputEvent::Kind::FingerDown : (up ? InputEvent::Kind::FingerUp : InputEvent::Kind::FingerMove);
        queued_.push_back({kind, slot, f.x, f.y});
        // The slot is freed only after its position and index are queued.
        if (up) f.used = false;
    }
}

void WebPlatform::OnMouse(int type, const void* raw) {
    const auto& e = *static_cast<const EmscriptenMouseEvent*>(raw);
    Finger& f = fingers_[0];
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // Only the left button presses, and only when no touch holds slot 0. A refused press
        // leaves slot 0 without the mouse flag, so its moves and release are ignored below.
        if (e.button != 0 || f.used) return;
        f = {-1, true, true, 0, 0};
        ToPixels(e.targetX, e.targetY, f.x, f.y);
        queued_.push_back({InputEvent::Kind::FingerDown, 0, f.x, f.y});
        return;
    }
    // Moves with no button held are dropped here: there are no hover events.
    if (!f.used || !f.mouse) return;
    // Document events carry positions on the page; take them relative to the canvas.
    double left = EM_ASM_DOUBLE(
        {
            var r = document.querySelector(UTF8ToString($0)).getBoundingClientRect();
            return r.left;
        },
        canvas_.c_str());
    double top = EM_ASM_DOUBLE(
        {
            var r = document.querySelector(UTF8ToString($0)).getBoundingClientRect();
            return r.top;
        },
        canvas_.c_str());
    // The canvas's corner is measured afresh for each event because scrolling or a new layout can
    // move it. With left = 100, a clientX of 150 is 50 CSS pixels into the canvas.
    ToPixels(e.clientX - left, e.clientY - top, f.x, f.y);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        queued_.push_back({InputEvent::Kind::FingerMove, 0, f.x, f.y});
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e.button == 0) {
        queued_.push_back({InputEvent::Kind::FingerUp, 0, f.x, f.y});
        f.used = false;
    }
}

void WebPlatform::OnKey(int type, const void* raw) {
    const auto& e = *static_cast<const EmscriptenKeyboardEvent*>(raw);
    // A held key gives one KeyDown, not a stream of them.
    if (e.repeat) return;
    KeyCode k = MapKey(e);
    if (k == KeyCode::None) return;
    queued_.push_back(
        {type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, 0, 0, k});
}

void WebPlatform::OnVisibility(bool hidden) {
    // A repeated report of the same state must not reset the clock again.
    if (hidden == hidden_) return;
    hidden_ = hidden;
    Application::isFocused = !hidden;
    // Fingers on a hidden page are gone; the clock stands still and sound stops until it shows.
    if (hidden) ReleaseAllFingers();
    if (audio_) audio_->SetSuspended(hidden);
    // Makes the next visible frame count as 1/60 second instead of the whole time away.
    lastNow_ = -1;
}

bool WebPlatform::PollEvents(std::vector<InputEvent>& out) {
    // Appends, so events already in out stay ahead of these.
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
    return true;
}

double WebPlatform::FrameSeconds() {
    double now = emscripten_get_now() / 1000.0;
    // Without an earlier reading there is no difference to take, so the first frame gets a nominal
    // length; a hidden page gets zero.
    if (lastNow_ < 0 || hidden_) {
        lastNow_ = now;
        return hidden_ ? 0.0 : 1.0 / 60.0;
    }
    double dt = now - lastNow_;
    lastNow_ = now;
    // A stalled tab counts as at most a quarter second, so timers never leap.
    return std::clamp(dt, 0.0, 0.25);
}

bool WebPlatform::OpenURL(const std::string& url) {
    std::string address = PageAddress(url, "/assets");
    if (address.empty()) {
        Log::Warning("OpenURL: refused, not a web address or a shipped page: " + url);
        return false;
    }
    // A new tab, with no way back into this page.
    int opened = EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank', 'noopener') ? 1 : 0; }, address.c_str());
    // With noopener the browser reports no window even when it opened one.
    (void)opened;
    // True means the address was accepted and passed to the browser, not that a tab appeared.
    return true;
}

// haptics_ is set only when the constructor found navigator.vibrate, so the script calls it
// without testing for it. The pulse lasts 40 milliseconds.
void WebPlatform::Vibrate() {
    // The browser refuses (and logs an error for) a vibration before the player's first touch
    // or key on the page; the game may ask for one earlier (a level loading under the consent
    // question), and that one is simply not felt.
    // clang-format off
    if (haptics_) EM_ASM({
        if (!navigator.userActivation || navigator.userActivation.hasBeenActive) navigator.vibrate(40);
    });
    // clang-format on
}
#endif

}  // namespace engine
