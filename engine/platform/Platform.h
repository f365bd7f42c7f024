#pragma once
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/InputEvent.h"

namespace engine {

/// What the game needs of the machine it runs on. One backend is live per process: headless
/// (tests, benchmarks, servers) or SDL (a window). The runtime owns it.
class Platform {
public:
    virtual ~Platform() = default;
    /// Appends this frame's input events; returns false when the user asked to quit.
    virtual bool PollEvents(std::vector<InputEvent>& out) = 0;
    /// Real seconds of the frame that is starting (simulated in headless runs).
    virtual double FrameSeconds() = 0;
    /// Shows the rendered frame (and waits for vsync where configured).
    virtual void Present() {}
    virtual bool OpenURL(const std::string& url) = 0;
    virtual void Vibrate() {}
    /// True when the device can play haptic pulses.
    virtual bool HasHapticDevice() const { return false; }
    virtual RuntimePlatform Identity() const = 0;
    virtual int SystemMemoryMB() const = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    /// True for a backend with a real window and GL context.
    virtual bool HasDisplay() const { return false; }
    /// Pushes the facts above into Application, SystemInfo, Screen and Handheld.
    void Publish();
};

}  // namespace engine
