/*
 * Builds small canvases and checks the flat list of draw items that Canvas::CollectDrawItems makes
 * from them; nothing is rendered. Layout is given in reference units and items come out in pixels,
 * 1.5 times larger on the screen the fixture sets. The tests cover fills, draw order, group alpha,
 * corner radii, text fitting and masks. Every collect refills the shared items vector, so a
 * pointer from Find is good only until the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIDrawItem.h"
#include "engine/ui/UIRenderList.h"
#include "tests/support/SceneFixture.h"

using engine::Canvas;
using engine::CanvasGroup;
using engine::Image;
using engine::RectMask2D;
using engine::RectTransform;
using engine::Rgba;
using engine::RoundedImage;
using engine::Shadow;
using engine::Text;
using engine::Transform;
using engine::UI;
using engine::UIDrawItem;
using engine::UIDrawKind;
using engine::UIRenderList;
using engine::Vec2;

namespace {
class UiDrawListTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SetScreen(1080, 1920);  // scale 1.5 at match 0
        Step();
        canvas = UI::CreateCanvas("Screen");
    }
    // Anchors both ends at the parent's {0, 0} corner, so pos is the distance from that corner to
    // the rect's centre. A bar 400 wide at x 360 thus starts at 160 units, which is 240 pixels.
    template <class G>
    G* Add(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
        RectTransform* rt = UI::CreateRect(name, parent, {0, 0}, {0, 0}, pos, size);
        return rt->gameObject()->AddComponent<G>();
    }
    // A graphic with a Shadow gives two items under one object name, and the flag tells them
    // apart. The result points into the vector passed in, or is null when nothing matches.
    const UIDrawItem* Find(const std::vector<UIDrawItem>& items, const std::string& name, bool shadow = false) {
        for (auto& it : items)
            if (it.graphic->gameObject()->name == name && it.shadow == shadow) return &it;
        return nullptr;
    }
    std::vector<std::string> Names(const std::vector<UIDrawItem>& items) {
        std::vector<std::string> r;
        for (auto& it : items) r.push_back(it.graphic->gameObject()->name + (it.shadow ? "(shadow)" : ""));
        return r;
    }
    Canvas* canvas = nullptr;
    std::vector<UIDrawItem> items;
};
}  // namespace

TEST_F(UiDrawListTest, FilledImageCarriesClampedFillAmountAndMethod) {
    // The set value goes in and the drawn value must come out: 1.5 is cut to 1 and -0.2 is raised
    // to 0. A fill of 0 still yields an item, unlike a group faded to 0.
    struct Case {
        Image::FillMethod method;
        int origin;
        float set, drawn;
    } cases[] = {
        {Image::FillMethod::Horizontal, Image::Left, 0.25f, 0.25f},
        {Image::FillMethod::Vertical, Image::Top, 1.5f, 1.0f},
        {Image::FillMethod::Radial360, Image::RadialTop, -0.2f, 0.0f},
    };
    auto* bar = Add<Image>("Bar", canvas->transform(), {360, 100}, {400, 40});
    bar->type = Image::Type::Filled;
    for (const Case& c : cases) {
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.drawn);
        Canvas::CollectDrawItems(items);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].kind, UIDrawKind::FilledImage);
        EXPECT_EQ(items[0].fillMethod, static_cast<int>(c.method));
        EXPECT_EQ(items[0].fillOrigin, c.origin);
        EXPECT_FLOAT_EQ(items[0].fillAmount, c.drawn);
        // The quad is the whole bar; the renderer cuts the fill inside it.
        EXPECT_NEAR(items[0].rect.width, 600, 1e-3f);
        EXPECT_NEAR(items[0].rect.x, (360 - 200) * 1.5f, 1e-3f);
    }
}

TEST_F(UiDrawListTest, OrderFollowsSortingThenHierarchyWithShadowsUnderTheirGraphic) {
    // Canvases are created out of drawing order: the one sorted at 10 comes before the one at -1,
    // so a list in creation order would fail the check below.
    Canvas* overlay = UI::CreateCanvas("Overlay", 10);
    Add<Image>("Cover", overlay->transform(), {360, 640}, {720, 1280});
    auto* panel = Add<Image>("Panel", canvas->transform(), {360, 640}, {600, 600});
    // As a child of Panel, Label must come right after it and before Second, which is Panel's
    // sibling.
    auto* label = Add<Text>("Label", panel->transform(), {300, 300}, {400, 100});
    label->text = "LEVEL 1";
    auto* shadow = label->gameObject()->AddComponent<Shadow>();
    shadow->effectColor = Rgba(0, 0, 0, 0.5f);
    shadow->effectDistance = {2, -4};
    Add<Image>("Second", canvas->transform(), {100, 100}, {50, 50});
    Canvas* under = UI::CreateCanvas("Under", -1);
    Add<Image>("Back", under->transform(), {360, 640}, {720, 1280});

    Canvas::CollectDrawItems(items);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"Back", "Panel", "Label(shadow)", "Label", "Second", "Cover"}));
    const UIDrawItem* s = Find(items, "Label", true);
    const UIDrawItem* t = Find(items, "Label");
    ASSERT_TRUE(s && t);
    // The shadow is a copy of the label's quad moved by effectDistance, and that offset is scaled
    // to pixels like the rest of the layout.
    EXPECT_NEAR(s->rect.x - t->rect.x, 3.0f, 1e-3f);  // 2 reference units at scale 1.5
    EXPECT_NEAR(s->rect.y - t->rect.y, -6.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s->color.a, 0.5f);
    EXPECT_EQ(t->kind, UIDrawKind::Text);
    EXPECT_EQ(t->text, "LEVEL 1");
    // The label's font size is left at its default of 14 units, drawn at 21 pixels.
    EXPECT_FLOAT_EQ(t->fontPixelSize, 14 * 1.5f);

    // Switching off the shadow removes its item and keeps the label's; switching off the canvas
    // removes everything on it, here Cover.
    shadow->SetEnabled(false);
    overlay->SetEnabled(false);
    Canvas::CollectDrawItems(items);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"Back", "Panel", "Label", "Second"}));
}

TEST_F(UiDrawListTest, GroupAlphaMultipliesDownUnlessAGroupIgnoresItsParents) {
    RectTransform* outer = UI::CreateRect("Outer", canvas->transform());
    outer->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* inner = UI::CreateRect("Inner", outer->transform());
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.4f;
    auto* img = Add<Image>("Img", inner->transform(), {0, 0}, {10, 10});
    img->color = Rgba(1, 0, 0, 0.5f);

    Canvas::CollectDrawItems(items);
    ASSERT_EQ(items.size(), 1u);
    // The outer group, the inner group and the image's own colour all multiply: 0.5 * 0.4 * 0.5 =
    // 0.1.
    EXPECT_NEAR(items[0].color.a, 0.5f * 0.4f * 0.5f, 1e-6f);
    // EffectiveAlpha covers the groups alone, 0.5 * 0.4, and leaves out the image's own 0.5.
    EXPECT_NEAR(img->EffectiveAlpha(), 0.2f, 1e-6f);

    // From here the outer group's 0.5 drops out, leaving 0.4 * 0.5 = 0.2.
    innerGroup->ignoreParentGroups = true;
    Canvas::CollectDrawItems(items);
    EXPECT_NEAR(items[0].color.a, 0.4f * 0.5f, 1e-6f);

    innerGroup->alpha = 0;  // a fully faded branch draws nothing
    Canvas::CollectDrawItems(items);
    EXPECT_TRUE(items.empty());
}

TEST_F(UiDrawListTest, RoundedCornersArePixelsAndNeverExceedHalfTheShorterSide) {
    // A radius of 10 units is 15 pixels. The pill is 80 units high, so 1000 is held to half of
    // that, 40 units or 60 pixels. At 0 the item falls back to the plain Rect kind.
    struct Case {
        float radius;
        float pixels;
    } cases[] = {{10, 15}, {1000, 60}, {0, 0}};
    auto* pill = Add<RoundedImage>("Pill", canvas->transform(), {360, 640}, {300, 80});
    for (const Case& c : cases) {
        pill->SetRadius(c.radius);
        Canvas::CollectDrawItems(items);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].kind, c.radius > 0 ? UIDrawKind::RoundedRect : UIDrawKind::Rect);
        for (float r : items[0].radii) EXPECT_NEAR(r, c.pixels, 1e-3f) << c.radius;
    }
    // Four different values show that each corner keeps its own radius. Local scale 2 times canvas
    // scale 1.5 makes the factor 3, so 4 becomes 12, far below the limit of 120.
    pill->SetRadii(4, 8, 0, 2);
    pill->transform()->SetLocalScale({2, 2, 1});  // a popup overshoot scales the corners too
    Canvas::CollectDrawItems(items);
    EXPECT_NEAR(items[0].radii[0], 4 * 3, 1e-3f);
    EXPECT_NEAR(items[0].radii[1], 8 * 3, 1e-3f);
    EXPECT_NEAR(items[0].radii[2], 0, 1e-3f);
    EXPECT_NEAR(items[0].radii[3], 2 * 3, 1e-3f);
    EXPECT_NEAR(items[0].size.x, 300 * 3, 1e-3f);

    // A spinner turned a quarter: the quad's own size stays, its bottom edge points up.
    pill->transform()->SetLocalScale({1, 1, 1});
    pill->transform()->SetLocalEulerAngles({0, 0, 90});
    Canvas::CollectDrawItems(items);
    EXPECT_NEAR(items[0].rotation, 90, 1e-3f);
    EXPECT_NEAR(items[0].size.x, 450, 1e-3f);
    // While size keeps the unturned 300 units as 450 pixels, rect is the upright box around the
    // turned quad, so its width is the old height: 80 * 1.5 = 120.
    EXPECT_NEAR(items[0].rect.width, 120, 1e-3f);
}

TEST_F(UiDrawListTest, BestFitShrinksLongTextToItsBox) {
    auto* label = Add<Text>("Label", canvas->transform(), {360, 640}, {300, 60});
    label->bestFit = true;
    label->minFontSize = 10;
    label->maxFontSize = 40;
    label->text = "OK";
    EXPECT_EQ(label->FittedFontSize(), 40);  // 2 x 0.55 x 40 = 44 wide, 48 tall: fits
    label->text = "BY CHOOSING OK, I AGREE WITH THE TERMS OF USE";
    int size = label->FittedFontSize();
    EXPECT_LT(size, 40);
    EXPECT_GE(size, 10);
    // A line takes 1.2 times the font size, so at size 20 two lines need 48 of the 60 units and
    // three would need 72.
    EXPECT_LE(label->LineCount(static_cast<float>(size)) * 1.2f * size, 60.0f + 1e-3f);
    // One size larger must overflow, which proves the fitted size is the largest that fits and not
    // just one that does.
    EXPECT_GT(label->LineCount(static_cast<float>(size + 1)) * 1.2f * (size + 1), 60.0f);
    Canvas::CollectDrawItems(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].fontSize, size);
    // The item carries both sizes: fontSize stays in reference units, fontPixelSize has the canvas
    // scale applied.
    EXPECT_FLOAT_EQ(items[0].fontPixelSize, size * 1.5f);
}

TEST_F(UiDrawListTest, RectMaskClipsDrawingAndThePointer) {
    auto* window = Add<Image>("Window", canvas->transform(), {360, 640}, {200, 200});
    window->gameObject()->AddComponent<RectMask2D>();
    // Centred in the window but three times as wide: it spans 60 to 660 units across, against the
    // window's 260 to 460.
    auto* wide = Add<Image>("Wide", window->transform(), {100, 100}, {600, 50});
    (void)wide;
    Canvas::CollectDrawItems(items);
    const UIDrawItem* it = Find(items, "Wide");
    ASSERT_NE(it, nullptr);
    EXPECT_TRUE(it->clipped);
    // The clip is the window's own rect in pixels, starting at 390 and 300 wide.
    EXPECT_NEAR(it->clip.x, 260 * 1.5f, 1e-3f);
    EXPECT_NEAR(it->clip.width, 200 * 1.5f, 1e-3f);
    // The mask clips the children of its object, not the image that sits on the same object.
    EXPECT_FALSE(Find(items, "Window")->clipped);
    // Inside the bar but outside the window: the pointer misses it.
    UIRenderList::Rebuild();
    // Raycast takes pixels. At 100 units the point is inside the bar's 60 to 660 but left of the
    // window's edge at 260.
    const UIRenderList::Entry* hit = UIRenderList::Raycast({100 * 1.5f, 640 * 1.5f});
    EXPECT_EQ(hit, nullptr);
    hit = UIRenderList::Raycast({360 * 1.5f, 640 * 1.5f});
    ASSERT_NE(hit, nullptr);
    // Window lies under this point too; the child drawn over it takes the hit.
    EXPECT_EQ(hit->graphic, wide);
}
