#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

class WebAudio;

/// The browser backend (Emscripten's html5 API): a WebGL 2 context on the page's canvas, touch
/// with several fingers and the mouse as the first finger, keys, resize and orientation changes,
/// the canvas sized by the device pixel ratio (capped), a paused clock and muted sound while the
/// page is hidden, sound through OpenAL (Web Audio), the vibration interface, and new tabs for
/// web pages. One per page; the runtime owns it. Events arrive between animation frames and wait
/// in a queue for the next PollEvents.
class WebPlatform : public Platform {
public:
    /// `canvas` is the CSS selector of the page's canvas.
    explicit WebPlatform(const std::string& canvas = "#canvas");
    ~WebPlatform() override;
    /// False when WebGL 2 is missing; error() says why.
    bool ok() const { return context_ > 0; }
    const std::string& error() const { return error_; }

    bool PollEvents(std::vector<InputEvent>& out) override;
    double FrameSeconds() override;
    bool OpenURL(const std::string& url) override;
    void Vibrate() override;
    bool HasHapticDevice() const override { return haptics_; }
    RuntimePlatform Identity() const override { return RuntimePlatform::WebGL; }
    int SystemMemoryMB() const override { return memoryMB_; }
    int ScreenWidth() const override { return drawableW_; }
    int ScreenHeight() const override { return drawableH_; }
    bool HasDisplay() const override { return true; }

    /// Device pixels per CSS pixel at most: a phone's 3x screen would triple the pixels to fill
    /// (nine times the work) for little gain on a small screen.
    static constexpr double kMaxPixelRatio = 2.0;
    /// And at most this many pixels in all, whatever the ratio.
    static constexpr double kMaxPixels = 1.5e6;

    /// The address a web page should open for `url`: the shipped pages (file:// addresses under
    /// the bundle's assets folder) become paths on the game's own site, web addresses stay;
    /// anything else gives "" (refused).
    static std::string PageAddress(const std::string& url, const std::string& assetsFolder);

    // Called by the html5 callbacks (public so plain functions can reach them).
    void OnTouch(int eventType, const void* touchEvent);
    void OnMouse(int eventType, const void* mouseEvent);
    void OnKey(int eventType, const void* keyEvent);
    void OnVisibility(bool hidden);
    void Resize();

private:
    void Listen(bool on);
    int FingerSlot(long identifier, bool allocate);
    void ReleaseAllFingers();
    void ToPixels(double cssX, double cssY, float& px, float& py) const;

    std::string canvas_;
    std::string error_;
    int context_ = 0;
    int drawableW_ = 720, drawableH_ = 1280;
    double cssW_ = 360, cssH_ = 640;
    bool hidden_ = false;
    bool haptics_ = false;
    int memoryMB_ = 2048;
    double lastNow_ = -1;
    std::vector<InputEvent> queued_;
    // Touches get slots 1..9, or slot 0 when it is free; slot 0 is the mouse, so the mouse is
    // always the first touch, and a lone finger drives the game exactly as the mouse does.
    struct Finger {
        long identifier = 0;
        bool used = false;
        bool mouse = false;
        float x = 0, y = 0;
    };
    std::array<Finger, 10> fingers_{};
    std::unique_ptr<WebAudio> audio_;
};

}  // namespace engine
