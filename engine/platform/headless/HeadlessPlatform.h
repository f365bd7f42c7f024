#pragma once
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

/// No window: a simulated clock that advances by a fixed real frame time (1/60 s by default),
/// input only from scripts or tests, and requests such as opening a page recorded, not done.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(int width = 720, int height = 1280) : width_(width), height_(height) {}
    bool PollEvents(std::vector<InputEvent>& out) override;
    double FrameSeconds() override { return frameSeconds; }
    bool OpenURL(const std::string& url) override;
    void Vibrate() override { ++vibrations; }
    bool HasHapticDevice() const override { return hapticDevice; }
    RuntimePlatform Identity() const override { return identity; }
    int SystemMemoryMB() const override { return memoryMB; }
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void SetScreenSize(int w, int h) {
        width_ = w;
        height_ = h;
    }

    /// Events handed to the next PollEvents.
    void Queue(const InputEvent& e) { queued_.push_back(e); }

    double frameSeconds = 1.0 / 60.0;
    RuntimePlatform identity = RuntimePlatform::Headless;
    int memoryMB = 4096;
    bool hapticDevice = false;
    int vibrations = 0;
    std::vector<std::string> openedURLs;

private:
    int width_, height_;
    std::vector<InputEvent> queued_;
};

}  // namespace engine
