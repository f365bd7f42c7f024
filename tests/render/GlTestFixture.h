#pragma once
#if VALTORIS_HAVE_DESKTOP
// A scene fixture that also draws: the headless engine steps the frames (fixed 1/60 s clock,
// scripted input) and a real OpenGL renderer, on a hidden SDL window, draws them. Without a
// display the fixture starts its own Xvfb; without X or GL at all every test skips.
#include <memory>
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/gl/GlRenderer.h"
#include "tests/support/SceneFixture.h"

using engine::GlRenderer;
using engine::Rgba;
using engine::SdlPlatform;

/// A captured frame and coarse questions about it (regions in fractions of the frame, y up).
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // bottom row first

    Rgba At(int x, int y) const;
    /// Mean colour of the region [x0, x1) x [y0, y1), in fractions of the frame.
    Rgba Mean(float x0, float y0, float x1, float y1) const;
    /// Fraction of the region's pixels within tol (per channel, 0..1) of c.
    float Share(Rgba c, float tol, float x0 = 0, float y0 = 0, float x1 = 1, float y1 = 1) const;
    /// Spread of brightness (standard deviation, 0..1): near 0 for a blank frame.
    float Contrast(float x0 = 0, float y0 = 0, float x1 = 1, float y1 = 1) const;
    /// Share of pixels whose brightness differs from the right neighbour by more than step:
    /// text and thin shapes make many such edges, flat areas almost none.
    float EdgeDensity(float x0, float y0, float x1, float y1, float step = 0.35f) const;
    bool SavePng(const std::string& path) const;
};

class GlTestFixture : public SceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Steps one frame, draws it, and reads it back.
    Picture StepAndCapture();
    /// Draws the current state without stepping.
    Picture Capture();
    GlRenderer& renderer() { return *renderer_; }
    /// The shipped game as it starts: its settings and content, and the loading scene open.
    void StartShippedGame();
    /// The frame size; set in the test's constructor.
    int frameWidth = 720, frameHeight = 1280;

    /// Starts Xvfb when there is no display; true when a display is there afterwards.
    static bool EnsureDisplay();

private:
    std::unique_ptr<SdlPlatform> window_;
    std::unique_ptr<GlRenderer> renderer_;
};

/// Hue-free closeness: every channel within tol.
bool Near(Rgba a, Rgba b, float tol);
#endif
