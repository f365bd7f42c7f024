#pragma once
#include <string>

namespace engine {

// The runtime's view of rendering: draw the loaded scenes once per frame. The null backend
// draws nothing, so the same game runs headless.

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Draws every camera's view and the interface of the loaded scenes.
    virtual void Render() = 0;
    /// Writes the last frame to a PNG file; false with the reason when it was not written whole.
    virtual bool SaveScreenshot(const char* /*path*/, std::string& error) {
        error = "this renderer cannot read its frame";
        return false;
    }
    /// The next frame will be read after it is shown: keep a copy of it, since a window's
    /// back buffer is not sure to hold the frame once it is on screen.
    virtual void KeepNextFrameReadable() {}
};

class NullRenderer : public Renderer {
public:
    void Render() override {}
};

}  // namespace engine
