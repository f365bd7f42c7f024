/*
 * Lays out a few interface pieces on a canvas, draws them with the real renderer and checks the
 * colours of the pixels that come back. SetUp clears to black, so a dark probe marks a place where
 * nothing was drawn. Each test adds components through Add, steps and captures a frame, then
 * changes something and captures again. Layout and pictures both count y upward from the bottom.
 */
#if VALTORIS_HAVE_DESKTOP
#include <gtest/gtest.h>

#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "tests/render/GlTestFixture.h"

using engine::Camera;
using engine::Canvas;
using engine::CanvasGroup;
using engine::Image;
using engine::RawImage;
using engine::RectTransform;
using engine::Rgba;
using engine::RoundedImage;
using engine::Shadow;
using engine::Text;
using engine::TextAnchor;
using engine::Texture2D;
using engine::UI;
using engine::Vec2;

namespace {
// The interface at its reference size, so reference units are pixels.
class GlInterfaceRenderTest : public GlTestFixture {
protected:
    void SetUp() override {
        GlTestFixture::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be tested for
        // here before the scene is built.
        if (IsSkipped()) return;
        Camera* c = CreateMainCamera();
        c->clearFlags = Camera::ClearFlags::SolidColor;
        c->backgroundColor = Rgba::black();
        canvas = UI::CreateCanvas("Canvas");
    }
    template <class T>
    T* Add(const char* name, Vec2 centre, Vec2 size) {
        // With both anchors at zero, centre is measured from the bottom left corner, the origin
        // Picture::At uses. Centre (200, 300) with size 200 x 200 covers x 100..300 and y
        // 200..400.
        RectTransform* rt = UI::CreateRect(name, canvas->transform(), {0, 0}, {0, 0}, centre, size);
        return rt->gameObject()->AddComponent<T>();
    }
    Canvas* canvas = nullptr;
};
}  // namespace

TEST_F(GlInterfaceRenderTest, RoundedCornersAreCutAndPillsAreRound) {
    auto* box = Add<RoundedImage>("box", {200, 300}, {200, 200});
    box->color = Rgba::white();
    box->SetRadius(60);
    auto* square = Add<Image>("square", {520, 300}, {200, 200});
    square->color = Rgba::white();
    Picture p = StepAndCapture();
    auto px = [&](float x, float y) { return p.At(static_cast<int>(x), static_cast<int>(y)); };
    EXPECT_TRUE(Near(px(200, 300), Rgba::white(), 0.02f));
    // This corner's arc is centred at (160, 260). The probe lies 57 away on both axes, about 81
    // pixels in all, beyond the radius of 60.
    EXPECT_TRUE(Near(px(103, 203), Rgba::black(), 0.02f)) << "the rounded corner is cut";
    EXPECT_TRUE(Near(px(423, 203), Rgba::white(), 0.02f)) << "the plain image keeps its corner";
    EXPECT_TRUE(Near(px(103, 300), Rgba::white(), 0.02f)) << "edges between corners are straight";
    // Half the shorter side makes a circle: a point just inside the bounding box corner is out.
    box->SetRadius(500);
    Picture pill = StepAndCapture();
    // The circle has radius 100 about (200, 300): this probe is about 120 pixels away, the next
    // one 95.
    EXPECT_TRUE(Near(pill.At(115, 215), Rgba::black(), 0.02f));
    EXPECT_TRUE(Near(pill.At(200, 395), Rgba::white(), 0.05f));
}

TEST_F(GlInterfaceRenderTest, FillAmountsShowTheirShareOfTheBar) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Vec2 shown, hidden;  // points (pixels) that must be lit / dark
    };
    // Bar 400 x 100 centred at (360, 640): x 160..560, y 590..690.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::Left, 0.25f, {200, 640}, {300, 640}},
        {Image::FillMethod::Horizontal, Image::Right, 0.25f, {520, 640}, {420, 640}},
        {Image::FillMethod::Vertical, Image::Bottom, 0.5f, {360, 600}, {360, 680}},
        {Image::FillMethod::Radial360, Image::RadialTop, 0.25f, {420, 680}, {300, 680}},
    };
    auto* bar = Add<Image>("bar", {360, 640}, {400, 100});
    bar->color = {0, 1, 0, 1};
    bar->type = Image::Type::Filled;
    // One bar serves the whole table, so each round sets method, origin and amount again. A
    // quarter from the left lights x 160..260: the probe at 200 is lit, the one at 300 dark. A
    // quarter turn clockwise from the top lights the upper right, where (420, 680) lies.
    for (const Case& c : cases) {
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->fillClockwise = true;
        bar->SetFillAmount(c.amount);
        Picture p = StepAndCapture();
        EXPECT_GT(p.At(static_cast<int>(c.shown.x), static_cast<int>(c.shown.y)).g, 0.9f)
            << "method " << static_cast<int>(c.method) << " origin " << c.origin;
        EXPECT_LT(p.At(static_cast<int>(c.hidden.x), static_cast<int>(c.hidden.y)).g, 0.1f)
            << "method " << static_cast<int>(c.method) << " origin " << c.origin;
    }
}

TEST_F(GlInterfaceRenderTest, TextWithShadowGroupAlphaAndRawGradient) {
    auto* label = Add<Text>("label", {360, 900}, {600, 160});
    label->text = "LEVEL 12";
    label->fontSize = 90;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Rgba::white();
    auto* shadow = label->gameObject()->AddComponent<Shadow>();
    shadow->effectColor = {1, 0, 0, 1};
    shadow->effectDistance = {6, -6};

    auto gradient = Texture2D::Create(2, 64);
    // Row 0 is pure blue and row 63 pure white, so the red channel tells how far up the texture a
    // pixel was sampled.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 2; ++x) gradient->SetPixel(x, y, Rgba::Lerp(Rgba::blue(), Rgba::white(), y / 63.0f));
    gradient->Apply();
    auto* raw = Add<RawImage>("gradient", {360, 300}, {720, 400});
    raw->texture = gradient;

    Picture p = StepAndCapture();
    EXPECT_GT(p.EdgeDensity(0.1f, 0.65f, 0.9f, 0.76f), 0.01f) << "letters drawn";
    EXPECT_LT(p.EdgeDensity(0.1f, 0.45f, 0.9f, 0.6f), 0.001f) << "nothing beside them";
    EXPECT_GT(p.Share(Rgba::red(), 0.2f, 0.1f, 0.65f, 0.9f, 0.76f), 0.005f) << "the red drop shadow shows";
    // The image spans y 100..500 of 1280. The low band starts at row 115, about 4 % up the
    // gradient; the high band starts at row 460, 90 % up.
    Rgba low = p.Mean(0.4f, 0.09f, 0.6f, 0.11f), high = p.Mean(0.4f, 0.36f, 0.6f, 0.38f);
    EXPECT_GT(low.b, 0.9f);
    EXPECT_LT(low.r, 0.3f);
    EXPECT_GT(high.r, 0.75f) << "the gradient brightens upward";

    // The group is added only after the first capture, so that picture stays the full-strength
    // reference for the faded one.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Picture faded = StepAndCapture();
    Rgba fadedLow = faded.Mean(0.4f, 0.09f, 0.6f, 0.11f);
    EXPECT_NEAR(fadedLow.b, low.b * 0.5f, 0.06f) << "group alpha halves the picture over black";
    group->alpha = 0.0f;
    EXPECT_LT(StepAndCapture().Contrast(), 0.01f) << "an invisible group draws nothing";
}
#endif
