#include "SdlPlatform.h"

#include <SDL2/SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <thread>

#include "SdlAudio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/OpenableAddress.h"
#include "engine/render/QualitySettings.h"

extern char** environ;

namespace engine {

namespace {
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return KeyCode::None;
    }
}

bool InitVideo(std::string& error) {
    // Touches and the mouse are mapped to fingers by us: SDL must neither turn touches into
    // mouse events (one tap would count twice) nor the mouse into touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    return true;
}

void SetGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Without multisampling the renderer draws straight into the window, which then needs a
    // depth buffer; with it, it draws into a multisampled target of its own and copies the
    // result here. The window never needs samples.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}
}  // namespace

bool SdlPlatform::DisplayAvailable() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if ((!d || !*d) && (!w || !*w)) return false;
    std::string err;
    return InitVideo(err);
}

SdlPlatform::SdlPlatform(const Options& options) : options_(options) {
    if (!InitVideo(error_)) return;
    SetGlAttributes();
    int w = std::max(64, options.width), h = std::max(64, options.height);
    // A portrait window taller than the desktop is scaled down to fit, keeping its shape.
    SDL_Rect usable;
    if (!options.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0) {
        float s = std::min({1.0f, (usable.h * 0.95f) / h, (usable.w * 0.95f) / w});
        w = std::max(64, static_cast<int>(w * s));
        h = std::max(64, static_cast<int>(h * s));
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error_ = std::string("SDL window: ") + SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Hidden windows render offscreen at exactly the asked size (screenshots, tests).
    if (options.hidden) {
        SDL_GetWindowSize(window_, &windowW_, &windowH_);
        drawableW_ = options.width;
        drawableH_ = options.height;
    } else {
        UpdateDrawableSize();
    }
    ApplySwapInterval();
    if (options.audio) {
        audio_ = std::make_unique<SdlAudio>();
        if (!audio_->Open()) audio_.reset();
    }
}

SdlPlatform::~SdlPlatform() {
    audio_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlPlatform::UpdateDrawableSize() {
    if (!window_) return;
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    if (options_.hidden) return;
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    drawableW_ = std::max(1, drawableW_);
    drawableH_ = std::max(1, drawableH_);
}

void SdlPlatform::ApplySwapInterval() {
    int want = QualitySettings::vSyncCount > 0 ? 1 : 0;
    if (want == appliedSwap_) return;
    appliedSwap_ = want;
    if (options_.fixedFrameSeconds > 0) want = 0;
    SDL_GL_SetSwapInterval(want);
}

int SdlPlatform::SystemMemoryMB() const { return SDL_GetSystemRAM(); }

int SdlPlatform::FingerSlot(long long touchId, long long fingerId, bool allocate) {
    // Slot 0 may hold a real finger too (when the mouse is up); the mouse's own entry carries
    // ids no touch device uses.
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].used && !fingers_[i].mouse && fingers_[i].touch == touchId && fingers_[i].finger == fingerId)
            return static_cast<int>(i);
    if (!allocate) return -1;
    // The first real finger takes slot 0 when the mouse is up, so a touch screen drives the
    // game exactly as the mouse does.
    size_t start = (!mouseDown_ && !fingers_[0].used) ? 0 : 1;
    for (size_t i = start; i < fingers_.size(); ++i)
        if (!fingers_[i].used) {
            fingers_[i] = {touchId, fingerId, true, false, 0, 0};
            return static_cast<int>(i);
        }
    return -1;
}

void SdlPlatform::ReleaseAllFingers(std::vector<InputEvent>& out) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].used) {
            out.push_back(
                {InputEvent::Kind::FingerUp, static_cast<int>(i), fingers_[i].x, fingers_[i].y, KeyCode::None});
            fingers_[i].used = false;
        }
    mouseDown_ = false;
}

bool SdlPlatform::PollEvents(std::vector<InputEvent>& out) {
    if (!window_) return false;
    bool keepGoing = true;
    SDL_Event e;
    // Window coordinates to drawable pixels with the origin at the bottom left.
    auto toPixels = [&](float wx, float wy, float& px, float& py) {
        float sx = windowW_ > 0 ? static_cast<float>(drawableW_) / windowW_ : 1.0f;
        float sy = windowH_ > 0 ? static_cast<float>(drawableH_) / windowH_ : 1.0f;
        px = wx * sx;
        py = static_cast<float>(drawableH_) - wy * sy;
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                keepGoing = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    if (focused_) ReleaseAllFingers(out);
                    focused_ = false;
                    Application::isFocused = false;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    focused_ = true;
                    Application::isFocused = true;
                    // The time away does not count as a frame.
                    lastFrame_ = std::chrono::steady_clock::now();
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                           e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    UpdateDrawableSize();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (!fingers_[0].used) {
                    mouseDown_ = true;
                    fingers_[0] = {-1, -1, true, true, 0, 0};
                    toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), fingers_[0].x,
                             fingers_[0].y);
                    out.push_back({InputEvent::Kind::FingerDown, 0, fingers_[0].x, fingers_[0].y, KeyCode::None});
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), fingers_[0].x, fingers_[0].y);
                out.push_back({InputEvent::Kind::FingerMove, 0, fingers_[0].x, fingers_[0].y, KeyCode::None});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), fingers_[0].x, fingers_[0].y);
                out.push_back({InputEvent::Kind::FingerUp, 0, fingers_[0].x, fingers_[0].y, KeyCode::None});
                fingers_[0].used = false;
                mouseDown_ = false;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                bool down = e.type == SDL_FINGERDOWN;
                int slot = FingerSlot(e.tfinger.touchId, e.tfinger.fingerId, down);
                if (slot < 0) break;
                // Finger positions are fractions of the window, possibly outside 0..1 when
                // letterboxed; clamp them onto the drawable.
                float px = std::clamp(e.tfinger.x, 0.0f, 1.0f) * drawableW_;
                float py = (1.0f - std::clamp(e.tfinger.y, 0.0f, 1.0f)) * drawableH_;
                fingers_[slot].x = px;
                fingers_[slot].y = py;
                auto kind = down ? InputEvent::Kind::FingerDown
                                 : (e.type == SDL_FINGERUP ? InputEvent::Kind::FingerUp : InputEvent::Kind::FingerMove);
                out.push_back({kind, slot, px, py, KeyCode::None});
                if (e.type == SDL_FINGERUP) fingers_[slot].used = false;
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                KeyCode k = MapKey(e.key.keysym.sym);
                if (k == KeyCode::None) break;
                out.push_back(
                    {e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, 0, 0, k});
                break;
            }
            default:
                break;
        }
    }
    return keepGoing;
}

double SdlPlatform::FrameSeconds() {
    if (options_.fixedFrameSeconds > 0) return options_.fixedFrameSeconds;
    auto now = std::chrono::steady_clock::now();
    if (!clockStarted_) {
        clockStarted_ = true;
        lastFrame_ = now;
        return 1.0 / 60.0;
    }
    double dt = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    // Out of focus the game clock stands still; a long stall (a dragged window) counts as
    // at most a quarter second so timers never leap.
    if (!focused_) return 0.0;
    return std::clamp(dt, 0.0, 0.25);
}

void SdlPlatform::Present() {
    if (!window_) return;
    ApplySwapInterval();
    if (!options_.hidden) SDL_GL_SwapWindow(window_);
    if (options_.fixedFrameSeconds > 0) return;
    // Pace to the target frame rate unless vertical sync already does.
    int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    if (!focused_) fps = 10;  // idle politely in the background
    if (QualitySettings::vSyncCount > 0 && focused_) return;
    auto period =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto now = std::chrono::steady_clock::now();
    if (nextDeadline_.time_since_epoch().count() == 0 || now - nextDeadline_ > period * 4) nextDeadline_ = now;
    nextDeadline_ += period;
    if (nextDeadline_ > now) std::this_thread::sleep_until(nextDeadline_);
}

bool SdlPlatform::OpenURL(const std::string& url) {
    // Web addresses and the game's own shipped pages only, and never through a shell: the
    // address is one argument of xdg-open, so nothing in it can become a command.
    std::string address, why;
    if (!OpenableAddress::Check(url, Application::openableFilesFolder, address, why)) {
        Log::Warning("OpenURL: refused, the address " + why + ": " + url);
        return false;
    }
    pid_t pid = 0;
    std::string arg = address;
    char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("OpenURL: no desktop browser launcher (xdg-open) for " + url);
        return false;
    }
    // Reap the launcher in the background so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine
