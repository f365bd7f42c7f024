#pragma once
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

struct SDL_Window;

namespace engine {

class SdlAudio;

/// The desktop backend: an SDL2 window with an OpenGL 3.3 core context, the mouse as the first
/// finger (and real touches where the device has them), keys, the wall clock with frame pacing,
/// sound, and the desktop's browser. One per process; the runtime owns it. The GL context is
/// current on the main thread from construction to destruction.
class SdlPlatform : public Platform {
public:
    struct Options {
        int width = 720, height = 1280;
        std::string title = "Valtoris";
        /// No visible window (render tests and screenshots read the frame back instead).
        bool hidden = false;
        /// Frames advance by exactly fixedFrameSeconds of game clock instead of the wall clock
        /// (reproducible screenshots); 0 uses the wall clock.
        double fixedFrameSeconds = 0.0;
        bool audio = true;
    };

    /// Opens the window and context; check ok() before use.
    explicit SdlPlatform(const Options& options);
    ~SdlPlatform() override;
    /// False when SDL, the window or the GL context could not be made; error() says why.
    bool ok() const { return window_ != nullptr && context_ != nullptr; }
    const std::string& error() const { return error_; }

    bool PollEvents(std::vector<InputEvent>& out) override;
    double FrameSeconds() override;
    void Present() override;
    bool OpenURL(const std::string& url) override;
    RuntimePlatform Identity() const override { return RuntimePlatform::LinuxPlayer; }
    int SystemMemoryMB() const override;
    int ScreenWidth() const override { return drawableW_; }
    int ScreenHeight() const override { return drawableH_; }
    bool HasDisplay() const override { return true; }

    /// Makes no window or context; true when a display and GL 3.3 are available here.
    static bool DisplayAvailable();

private:
    void UpdateDrawableSize();
    void ApplySwapInterval();
    int FingerSlot(long long touchId, long long fingerId, bool allocate);
    void ReleaseAllFingers(std::vector<InputEvent>& out);

    Options options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
    int drawableW_ = 720, drawableH_ = 1280;
    int windowW_ = 720, windowH_ = 1280;
    bool mouseDown_ = false;
    bool focused_ = true;
    int appliedSwap_ = -2;
    // Real fingers get slots 1..9; slot 0 is the mouse, so the mouse is always the first touch.
    struct FingerSlotEntry {
        long long touch = 0, finger = 0;
        bool used = false;
        bool mouse = false;
        float x = 0, y = 0;
    };
    std::array<FingerSlotEntry, 10> fingers_{};
    std::chrono::steady_clock::time_point lastFrame_{}, nextDeadline_{};
    bool clockStarted_ = false;
    std::unique_ptr<SdlAudio> audio_;
};

}  // namespace engine
