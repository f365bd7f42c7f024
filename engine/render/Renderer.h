#pragma once

namespace engine {

// The runtime's view of rendering: draw the loaded scenes once per frame. The null backend
// draws nothing, so the same game runs headless.

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Draws every camera's view and the interface of the loaded scenes.
    virtual void Render() = 0;
    /// Writes the last frame to a PNG file; false when this backend cannot.
    virtual bool SaveScreenshot(const char* /*path*/) { return false; }
};

class NullRenderer : public Renderer {
public:
    void Render() override {}
};

}  // namespace engine
