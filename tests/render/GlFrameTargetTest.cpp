#if VALTORIS_HAVE_DESKTOP
// Where a frame is drawn: into a target of the renderer's own (hidden windows), straight into
// the window (no multisampling), or into a multisampled target resolved when it is read. The
// game's menu over its world must read back the same whichever way it went.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/Autopilot.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "tests/render/GlTestFixture.h"

using engine::QualitySettings;
using engine::SceneManager;

namespace {
class GlFrameTargetTest : public GlTestFixture {
protected:
    void SetUp() override {
        GlTestFixture::SetUp();
        if (IsSkipped()) return;
        StartShippedGame();
    }
};

// Share of pixels that differ by more than tol in any channel (0..255).
float ShareDiffering(const Picture& a, const Picture& b, int tol) {
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 1.0f;
    long n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > tol) {
                ++n;
                break;
            }
    return static_cast<float>(n) / static_cast<float>(a.rgba.size() / 4);
}
}  // namespace

TEST_F(GlFrameTargetTest, TheMenuReadsBackAlikeFromTheWindowAndFromEitherTarget) {
    // To the menu over the world (the autopilot passes the first start's dialog).
    Autopilot bot(1);
    StepUntil([] { return SceneManager::GetActiveScene().buildIndex() == 1; }, 20.0, &bot);
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex(), 1) << "the menu opened";
    Step(60);

    QualitySettings::antiAliasing = 0;
    renderer().SetPresentToWindow(false);
    Picture own = Capture();
    ASSERT_GT(own.Contrast(), 0.05f) << "a picture, not a blank";
    renderer().SetPresentToWindow(true);
    Picture window = Capture();
    // The window's depth buffer is not the target's (the software rasteriser gives it 32 bits),
    // so a few pixels where two surfaces meet may resolve the other way; nothing else differs.
    EXPECT_LT(ShareDiffering(own, window, 0), 0.005f) << "drawn into the window: the same picture";
    EXPECT_EQ(ShareDiffering(window, Capture(), 0), 0.0f) << "and the same pixels frame after frame";

    QualitySettings::antiAliasing = 4;
    Picture smooth = Capture();
    if (renderer().samples() == 0) GTEST_SKIP() << "the device offers no multisampling within 4x";
    // Smoothed edges differ; everything else is the same picture.
    EXPECT_LT(ShareDiffering(own, smooth, 48), 0.03f) << "the resolved multisampled frame";
    EXPECT_GT(ShareDiffering(own, smooth, 0), 0.0f) << "with its edges smoothed";
    QualitySettings::antiAliasing = 0;
    EXPECT_EQ(ShareDiffering(window, Capture(), 0), 0.0f) << "back to single samples, straight into the window";
}
#endif
