// Gradient backgrounds, sky presets, the gloss sweep and the glow pulse.
#include "KitFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Rgba.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/ui_kit/UIGradient.h"
#include "game/ui_kit/vfxGloss.h"
#include "game/ui_kit/vfxGlow.h"

using engine::Destroy;
using engine::GameObject;
using engine::Image;
using engine::RawImage;
using engine::Rgba;
using engine::Texture2D;
using engine::Time;

using namespace StandardAssets;
using kit_test::Hsv;
using kit_test::Near;

namespace {
// One step of an 8-bit channel plus slack for float error. For example 0.95 * 255 is 242.25,
// stored as 242 and read back as 0.9490, about 0.001 off and well inside the 0.004 allowed.
constexpr float kByte = 1.0f / 255.0f + 1e-4f;  // the texture keeps 8 bits a channel

class EffectsTest : public KitFixture {
protected:
    // Adds the RawImage first, as the gradient shows its texture through the one on its own
    // object. The texture is made by a later Step() or Refresh(), so a test sets its colours in
    // between.
    ui_kit::UIGradient* MakeGradient(bool sky) {
        GameObject* go = Create("Gradient");
        go->AddComponent<RawImage>();
        auto* g = go->AddComponent<ui_kit::UIGradient>();
        g->sky = sky;
        return g;
    }
};
}  // namespace

// Row y of the 20 holds the mix y / 20: row 0 is the bottom colour, row 10 is 0.5 and row 19 is
// 0.95, so the pure top colour is never reached.
TEST_F(EffectsTest, LinearGradientRows) {
    DS::backgroundColor = BackgroundColor::linear;
    ui_kit::UIGradient* g = MakeGradient(false);
    g->colorBottom = Rgba(0, 0, 0, 1);
    g->colorTop = Rgba(1, 1, 1, 1);
    Step();
    const auto& tex = g->texture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 1);
    EXPECT_EQ(tex->height(), 20);
    EXPECT_TRUE(Near(tex->GetPixel(0, 0), Rgba(0, 0, 0, 1), kByte));
    EXPECT_TRUE(Near(tex->GetPixel(0, 10), Rgba(0.5f, 0.5f, 0.5f, 1), kByte));
    EXPECT_TRUE(Near(tex->GetPixel(0, 19), Rgba(0.95f, 0.95f, 0.95f, 1), kByte));
    EXPECT_EQ(tex->wrapMode, Texture2D::Wrap::Clamp);
    EXPECT_EQ(g->gameObject()->GetComponent<RawImage>()->texture, tex);
    EXPECT_EQ(ui_kit::UIGradient::uiGradient.get(), g);
    // The edited colours stay when sky is off.
    EXPECT_TRUE(Near(g->colorTop, Rgba(1, 1, 1, 1)));
}

// Of 60 rows the lower 40 stay plain and the upper 20 mix by (y - 40) / 20: row 50 gives 0.5 and
// row 59 gives 0.95. Alpha is mixed too, from 1 towards 0.5, so row 50 has an alpha of 0.75.
TEST_F(EffectsTest, ThirdsGradientKeepsTheLowerTwoThirdsPlain) {
    DS::backgroundColor = BackgroundColor::drittel;
    ui_kit::UIGradient* g = MakeGradient(false);
    g->colorBottom = Rgba(0.2f, 0.4f, 0.6f, 1);
    g->colorTop = Rgba(1, 0, 0, 0.5f);
    Step();
    const auto& tex = g->texture();
    ASSERT_EQ(tex->width(), 1);
    ASSERT_EQ(tex->height(), 60);
    for (int y = 0; y < 40; ++y) EXPECT_TRUE(Near(tex->GetPixel(0, y), g->colorBottom, kByte)) << y;
    EXPECT_TRUE(Near(tex->GetPixel(0, 50), Rgba::Lerp(g->colorBottom, g->colorTop, 0.5f), kByte));
    EXPECT_TRUE(Near(tex->GetPixel(0, 59), Rgba::Lerp(g->colorBottom, g->colorTop, 0.95f), kByte));
    // A refresh makes a new texture.
    auto first = tex;
    // The check below uses the copy in first, because tex is bound as a reference and may follow
    // the gradient's current texture.
    g->Refresh();
    EXPECT_NE(g->texture(), first);
}

TEST_F(EffectsTest, SkyPresets) {
    using S = ui_kit::UIGradient::SkyColor;
    struct Case {
        S sky;
        Rgba top, bottom;
    };
    // Top colour, then bottom colour, for each preset. The blue top, hue 210 with saturation 87.5
    // and value 100, works out as red 0.125, green 0.5625 and blue 1.
    const Case cases[] = {
        {S::blue, Hsv(210, 87.5f, 100), Hsv(195, 37.5f, 100)},
        {S::orange, Hsv(25, 87.5f, 100), Hsv(50, 37.5f, 100)},
        {S::green, Hsv(160, 87.5f, 87.5f), Hsv(75, 37.5f, 100)},
        {S::purple, Hsv(280, 87.5f, 100), Hsv(320, 37.5f, 100)},
        {S::red, Hsv(345, 87.5f, 100), Hsv(15, 37.5f, 100)},
        {S::space, Hsv(220, 100, 25), Hsv(205, 100, 25)},
        {S::beach, Hsv(320, 75, 100), Hsv(50, 75, 100)},
    };
    for (const Case& c : cases) {
        ui_kit::UIGradient* g = MakeGradient(true);
        g->skyColor = c.sky;
        // With sky on, Refresh() overwrites colorTop and colorBottom from the preset, so here the
        // two fields are results, not inputs. It also makes the texture at once, without a frame
        // passing.
        g->Refresh();
        EXPECT_TRUE(Near(g->colorTop, c.top)) << static_cast<int>(c.sky);
        EXPECT_TRUE(Near(g->colorBottom, c.bottom)) << static_cast<int>(c.sky);
        // The background setting is not chosen here. Row 0 is the bottom colour in both the linear
        // and the thirds layout, so this check holds for either.
        EXPECT_TRUE(Near(g->texture()->GetPixel(0, 0), c.bottom, kByte));
    }
}

TEST_F(EffectsTest, GlossSweepTakesAboutOneAndAHalfSecondsOfRealTime) {
    struct Case {
        double frameTime;
        float timeScale;
    };
    // The second case halves the frame rate and the third slows game time to a fifth. All three
    // must take the same real time, so the sweep may depend on neither frame count nor time scale.
    const Case cases[] = {{1.0 / 60.0, 1.0f}, {1.0 / 30.0, 1.0f}, {1.0 / 60.0, 0.2f}};
    for (const Case& c : cases) {
        Time::timeScale = c.timeScale;
        GameObject* go = Create("Gloss");
        auto* gloss = go->AddComponent<ui_kit::vfxGloss>();
        gloss->SetStart(205.0f);
        EXPECT_FLOAT_EQ(go->transform()->localPosition().x, -205.0f);
        gloss->startAnimate = true;
        double elapsed = 0.0;
        float last = -205.0f;
        bool restarted = false;
        // Twice the expected duration. A sweep that never restarts leaves the loop here and fails
        // on the restarted check instead of hanging.
        while (elapsed < 3.0) {
            Step(1, c.frameTime);
            elapsed += c.frameTime;
            float x = go->transform()->localPosition().x;
            // Progress back at zero marks the frame of the restart, when x has already jumped
            // back, so the end position is judged from the frame before. A sweep that never moved
            // would also land here, but with last still at -205, and fail.
            if (gloss->progress() == 0.0f) {
                restarted = true;
                EXPECT_GT(last, 204.0f) << "the streak reached the end";
                break;
            }
            EXPECT_GE(x, last) << "it only moves forward within a sweep";
            last = x;
        }
        ASSERT_TRUE(restarted);
        // The tolerance of 0.1 s is three frames at 30 frames a second, which leaves room for the
        // restart falling on a whole frame.
        EXPECT_NEAR(elapsed, 1.5, 0.1) << "frame " << c.frameTime << " scale " << c.timeScale;
        Step(1, c.frameTime);
        EXPECT_LT(go->transform()->localPosition().x, -150.0f) << "the next sweep starts from the start";
        Destroy(go);
    }
}

// 0.7 s is 42 frames of 1/60 s. If the pulse followed the scaled time it would need 42 / 0.25 =
// 168 frames, still under the cap of 200, so the loop would end and the count would show the
// error.
TEST_F(EffectsTest, GlowHalfPulseTakesAboutPointSevenSecondsOfRealTime) {
    Time::timeScale = 0.25f;
    GameObject* go = Create("Front");
    auto* img = go->AddComponent<Image>();
    auto* glow = go->AddComponent<ui_kit::vfxGlow>();
    glow->startColor = Rgba(0, 0, 1, 1);
    glow->endColor = Rgba(0, 1, 0, 1);
    glow->startAnimate = true;
    int frames = 0;
    float previous = 0.0f;
    while (glow->rising() && frames < 200) {
        Step();
        ++frames;
        EXPECT_GE(glow->position(), previous) << "the first pulse rises from the start colour";
        previous = glow->position();
    }
    EXPECT_NEAR(frames, 42, 2);
    // On the very frame the direction flips the image must sit on the end colour, not just short
    // of it or already on the way back.
    EXPECT_TRUE(Near(img->color, glow->endColor));
    int down = 0;
    while (!glow->rising() && down < 200) {
        Step();
        ++down;
    }
    EXPECT_NEAR(down, 42, 2);
    EXPECT_TRUE(Near(img->color, glow->startColor));
}

// With equal start and end colours the image gives no sign of movement, so the flips must come
// from the pulse's own position and not from reaching a colour. 150 frames hold flips near frames
// 42, 84 and 126; the fourth would come near 168.
TEST_F(EffectsTest, SteadyGlowStillFlips) {
    GameObject* go = Create("Front");
    auto* img = go->AddComponent<Image>();
    auto* glow = go->AddComponent<ui_kit::vfxGlow>();
    glow->startColor = glow->endColor = Rgba(0.3f, 0.3f, 0.3f, 1);
    glow->startAnimate = true;
    int flips = 0;
    bool rising = glow->rising();
    for (int i = 0; i < 150; ++i) {
        Step();
        EXPECT_TRUE(Near(img->color, Rgba(0.3f, 0.3f, 0.3f, 1)));
        if (glow->rising() != rising) {
            ++flips;
            rising = glow->rising();
        }
    }
    EXPECT_EQ(flips, 3) << "every 0.7 s in 2.5 s";
}
