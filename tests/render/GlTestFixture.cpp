/*
 * Joins the headless scene fixture to an OpenGL renderer on a hidden window and turns its frames
 * into pictures that tests can measure. SetUp creates the window, then the renderer that needs its
 * context; TearDown releases them in the opposite order. Capture reads the frame back as four
 * bytes per pixel, and the region measures share ForRegion, which turns fractions of the frame
 * into pixels.
 */
#if VALTORIS_HAVE_DESKTOP
#include "GlTestFixture.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/GameContent.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Rgba.h"
#include "engine/platform/sdl/VirtualDisplay.h"
#include "game/shell/SettingsFile.h"

using engine::Rgba;
using engine::SceneManager;
using engine::Screen;
using engine::VirtualDisplay;

namespace {
float Luma(const uint8_t* p) { return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f; }
}  // namespace

bool Near(Rgba a, Rgba b, float tol) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

bool GlTestFixture::EnsureDisplay() { return VirtualDisplay::EnsureDisplay(); }

void GlTestFixture::SetUp() {
    SceneFixture::SetUp();
    // This has to come before the options are filled in, because the window takes its size from
    // Screen.
    SetScreen(frameWidth, frameHeight);
    if (!EnsureDisplay() || !SdlPlatform::DisplayAvailable()) GTEST_SKIP() << "no display for OpenGL";
    SdlPlatform::Options o;
    o.hidden = true;
    o.audio = false;
    o.width = Screen::width;
    o.height = Screen::height;
    window_ = std::make_unique<SdlPlatform>(o);
    if (!window_->ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << window_->error();
    renderer_ = std::make_unique<GlRenderer>();
    ASSERT_TRUE(renderer_->ok()) << renderer_->error();
    renderer_->SetPresentToWindow(false);
}

void GlTestFixture::TearDown() {
    // The scene goes first: its meshes and fonts free their GPU copies while the context lives.
    SceneFixture::TearDown();
    // The renderer goes before the window that holds its context. After an early skip both
    // pointers are null and the resets do nothing.
    renderer_.reset();
    window_.reset();
}

void GlTestFixture::StartShippedGame() {
    std::string err;
    ASSERT_TRUE(SettingsFile::Load(std::string(VALTORIS_SOURCE_DIR) + "/assets", err)) << err;
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(0);
}

Picture GlTestFixture::Capture() {
    Picture p;
    renderer_->Render();
    renderer_->ReadPixels(p.rgba, p.width, p.height);
    // VALTORIS_RENDER_DUMP=dir keeps every captured frame, for looking at a failure.
    if (const char* dir = std::getenv("VALTORIS_RENDER_DUMP"); dir && *dir) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The number runs on across tests in the process, so repeated captures within one test get
        // different file names.
        static int n = 0;
        p.SavePng(std::string(dir) + "/" + (info ? info->name() : "frame") + "_" + std::to_string(n++) + ".png");
    }
    return p;
}

Picture GlTestFixture::StepAndCapture() {
    Step();
    return Capture();
}

// Coordinates outside the frame read the nearest border pixel. The picture must not be empty,
// because the clamp needs an upper bound of at least 0. In a frame 360 wide, At(2, 1) starts at
// byte (360 + 2) * 4 = 1448.
Rgba Picture::At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
}

namespace {
// Bounds are cut down to whole pixels and the upper one is left out: 0.25 to 0.5 of a width of 360
// visits columns 90..179, and a region starting at 0.5 begins at 180. A reversed region visits
// nothing, so callers must handle a count of zero.
template <class F>
void ForRegion(const Picture& pic, float x0, float y0, float x1, float y1, F f) {
    int ax = std::clamp(static_cast<int>(x0 * pic.width), 0, pic.width),
        bx = std::clamp(static_cast<int>(x1 * pic.width), 0, pic.width);
    int ay = std::clamp(static_cast<int>(y0 * pic.height), 0, pic.height),
        by = std::clamp(static_cast<int>(y1 * pic.height), 0, pic.height);
    for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x) f(x, y, &pic.rgba[(static_cast<size_t>(y) * pic.width + x) * 4]);
}
}  // namespace

Rgba Picture::Mean(float x0, float y0, float x1, float y1) const {
    double r = 0, g = 0, b = 0;
    long n = 0;
    ForRegion(*this, x0, y0, x1, y1, [&](int, int, const uint8_t* p) {
        r += p[0];
        g += p[1];
        b += p[2];
        ++n;
    });
    if (!n) return Rgba::black();
    return {static_cast<float>(r / n / 255), static_cast<float>(g / n / 255), static_cast<float>(b / n / 255), 1};
}

float Picture::Share(Rgba c, float tol, float x0, float y0, float x1, float y1) const {
    long hit = 0, n = 0;
    ForRegion(*this, x0, y0, x1, y1, [&](int, int, const uint8_t* p) {
        ++n;
        if (Near({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f}, c, tol)) ++hit;
    });
    return n ? static_cast<float>(hit) / n : 0.0f;
}

float Picture::Contrast(float x0, float y0, float x1, float y1) const {
    double s = 0, s2 = 0;
    long n = 0;
    ForRegion(*this, x0, y0, x1, y1, [&](int, int, const uint8_t* p) {
        double l = Luma(p);
        s += l;
        s2 += l * l;
        ++n;
    });
    if (!n) return 0;
    double m = s / n;
    // The variance is the mean square less the squared mean; half black and half white gives 0.5 -
    // 0.25, a spread of 0.5. Rounding can push a flat picture slightly below zero, which the max
    // keeps out of the square root.
    return static_cast<float>(std::sqrt(std::max(0.0, s2 / n - m * m)));
}

float Picture::EdgeDensity(float x0, float y0, float x1, float y1, float step) const {
    long edges = 0, n = 0;
    ForRegion(*this, x0, y0, x1, y1, [&](int x, int y, const uint8_t* p) {
        // The last column has no right neighbour: p + 4 would be the next row's first pixel, or
        // past the end of the buffer. Such pixels are left out of the total too.
        if (x + 1 >= width) return;
        ++n;
        if (std::fabs(Luma(p) - Luma(p + 4)) > step) ++edges;
    });
    return n ? static_cast<float>(edges) / n : 0.0f;
}

bool Picture::SavePng(const std::string& path) const {
    // Rows are stored bottom first while PNG starts at the top. The flag is global to the library
    // and stays set for later writes.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}
#endif
