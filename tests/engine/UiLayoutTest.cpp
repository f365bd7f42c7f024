#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "tests/support/SceneFixture.h"

using engine::Canvas;
using engine::CanvasScaler;
using engine::Rect;
using engine::RectTransform;
using engine::UI;
using engine::Vec2;
using engine::Vec3;

namespace {
class UiLayoutTest : public SceneFixture {};

void ExpectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.x, x, 1e-2f) << what;
    EXPECT_NEAR(r.y, y, 1e-2f) << what;
    EXPECT_NEAR(r.width, w, 1e-2f) << what;
    EXPECT_NEAR(r.height, h, 1e-2f) << what;
}
void ExpectVec(Vec2 v, Vec2 want, const char* what) {
    EXPECT_NEAR(v.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(v.y, want.y, 1e-3f) << what;
}
}  // namespace

// The phones the game is tuned for, with the width match that tall screens get (0), the
// height match of wide ones (1) and a blend.
TEST_F(UiLayoutTest, CanvasScalerFitsReferenceLayoutToPhoneScreens) {
    // The reference is 720 x 1280: at 1080 x 2340 the width ratio is 1.5 and the height ratio
    // 1.828125. A match of 0.5 gives their geometric mean, about 1.656, not their average.
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {1080, 2340, 0.0f, 1.5f},      {1080, 2340, 1.0f, 1.828125f}, {1080, 2340, 0.5f, std::sqrt(1.5f * 1.828125f)},
        {1080, 1920, 0.0f, 1.5f},      {1080, 1920, 1.0f, 1.5f},      {1080, 1920, 0.5f, 1.5f},
        {1536, 2048, 0.0f, 2.133333f}, {1536, 2048, 1.0f, 1.6f},      {1536, 2048, 0.5f, std::sqrt(2.133333f * 1.6f)},
    };
    Canvas* canvas = UI::CreateCanvas("Screen");
    auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
    // A 100 x 50 badge pinned to the top-right corner, and a bar stretched along the bottom.
    RectTransform* badge = UI::CreateRect("Badge", canvas->transform(), {1, 1}, {1, 1}, {0, 0}, {100, 50}, {1, 1});
    // The -40 is relative to the stretched width: with the pivot in the middle it leaves 20 units
    // free at each end, and the bar sits 20 units above the bottom edge.
    RectTransform* bar = UI::CreateRect("Bar", canvas->transform(), {0, 0}, {1, 0}, {0, 20}, {-40, 60}, {0.5f, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        SetScreen(c.w, c.h);
        scaler->matchWidthOrHeight = c.match;
        Step();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        Vec2 size = canvas->rectTransform()->size();
        EXPECT_NEAR(size.x * c.scale, c.w, 1e-2f);
        EXPECT_NEAR(size.y * c.scale, c.h, 1e-2f);
        float s = c.scale;
        ExpectRect(badge->screenRect(), c.w - 100 * s, c.h - 50 * s, 100 * s, 50 * s, "badge");
        ExpectRect(bar->screenRect(), 20 * s, 20 * s, c.w - 40 * s, 60 * s, "bar");
    }
}

TEST_F(UiLayoutTest, AnchoredPositionAndSizeFollowParentResize) {
    Canvas* canvas = UI::CreateCanvas("Screen");
    RectTransform* panel = UI::CreateRect("Panel", canvas->transform());
    panel->Stretch();
    panel->SetOffsetMin({10, 20});
    panel->SetOffsetMax({-30, -40});
    EXPECT_EQ(panel->size(), Vec2(720 - 40, 1280 - 60));
    RectTransform* corner = UI::CreateRect("Corner", panel->transform(), {0, 0}, {0, 0}, {5, 7}, {50, 50}, {0, 0});
    // Anchored from the middle to the right edge, so a zero size delta makes it exactly half as
    // wide as the panel.
    RectTransform* half = UI::CreateRect("Half", panel->transform(), {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});

    // The width becomes 720 - 10 - 130 = 580, so the half is 290 wide and starts at 10 + 290 =
    // 300.
    panel->SetOffsetMax({-130, -40});  // the panel loses 100 on the right
    EXPECT_EQ(corner->anchoredPosition(), Vec2(5, 7));
    ExpectRect(corner->screenRect(), 15, 27, 50, 50, "corner keeps its place");
    ExpectRect(half->screenRect(), 10 + 290, 20, 290, 1220, "half of the narrower panel");

    half->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(half->size().x, 100, 1e-3f);
    // The size delta is what the size adds to the anchor span of 290, so a width of 100 is stored
    // as -190.
    EXPECT_NEAR(half->sizeDelta().x, 100 - 290, 1e-3f);
}

// Popups and trackers move elements through the Transform in screen pixels; layouts use
// anchoredPosition. Both must describe the same place.
TEST_F(UiLayoutTest, TransformPositionIsScreenPixelsUnderScaledCanvas) {
    SetScreen(1080, 1920);
    Step();
    Canvas* canvas = UI::CreateCanvas("Screen");
    RectTransform* label = UI::CreateRect("Label", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
    // The canvas centre is at pixel (540, 960), so pixel (300, 400) is (-160, -373.3) in layout
    // units at scale 1.5.
    label->transform()->SetPosition({300, 400, 0});
    ExpectRect(label->screenRect(), 300 - 150, 400 - 60, 300, 120, "placed by pixel");
    ExpectVec(label->anchoredPosition(), {(300 - 540) / 1.5f, (400 - 960) / 1.5f}, "anchored from pixels");
    // The move counts in pixels, not in scaled units: 400 + 150 = 550.
    label->transform()->Translate({0, 150, 0}, true);
    EXPECT_NEAR(label->anchoredPosition().y, (550 - 960) / 1.5f, 1e-3f);

    label->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(label->screenRect(), 300 - 75, 550 - 30, 150, 60, "scaled about its pivot");
    label->transform()->SetLocalScale({1, 1, 1});
    label->transform()->SetLocalEulerAngles({0, 0, 90});
    ExpectRect(label->screenRect(), 300 - 60, 550 - 150, 120, 300, "turned a quarter");
    // Once turned, the label reaches 150 pixels up and 60 sideways from its centre, so 140 above
    // is inside and 140 to the right is outside.
    EXPECT_TRUE(label->ContainsScreenPoint({300, 550 + 140}));
    EXPECT_FALSE(label->ContainsScreenPoint({300 + 140, 550}));
}

// SetLayout is the four setters in one pass: it must leave exactly what they leave, also on a
// rectangle already placed under a parent that has since changed size.
TEST_F(UiLayoutTest, SetLayoutLeavesWhatTheFourSettersLeave) {
    struct Case {
        Vec2 aMin, aMax, pivot, size, pos;
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {0, 0}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-30, -12.5f}, {3.25f, -7}},
        {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}},
        {{0.3f, 0}, {0.7f, 0.1f}, {0, 1}, {17.3f, 9.1f}, {0.1f, 123.4f}},
    };
    Canvas* canvas = UI::CreateCanvas("Screen");
    RectTransform* panel = UI::CreateRect("Panel", canvas->transform(), {0, 0}, {1, 1}, {0, 0}, {-41, -33});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aMin.x << "," << c.aMax.x << " pivot " << c.pivot.x);
        RectTransform* a = UI::CreateRect("A", panel->transform());
        RectTransform* b = UI::CreateRect("B", panel->transform());
        a->SetSizeDelta({7, 7});
        b->SetSizeDelta({7, 7});
        panel->SetSizeDelta({-57.5f, -21});  // both have seen the panel at its old size
        a->SetAnchors(c.aMin, c.aMax);
        a->SetPivot(c.pivot);
        a->SetSizeDelta(c.size);
        a->SetAnchoredPosition(c.pos);
        b->SetLayout(c.aMin, c.aMax, c.pivot, c.size, c.pos);
        // To the bit: the interface's layout feeds what the autopilot taps.
        const Vec3 pa = a->transform()->localPosition(), pb = b->transform()->localPosition();
        EXPECT_EQ(pa.x, pb.x);
        EXPECT_EQ(pa.y, pb.y);
        EXPECT_EQ(pa.z, pb.z);
        const Rect ra = a->screenRect(), rb = b->screenRect();
        EXPECT_EQ(ra.x, rb.x);
        EXPECT_EQ(ra.y, rb.y);
        EXPECT_EQ(ra.width, rb.width);
        EXPECT_EQ(ra.height, rb.height);
        EXPECT_EQ(a->anchoredPosition().x, b->anchoredPosition().x);
        EXPECT_EQ(a->anchoredPosition().y, b->anchoredPosition().y);
        panel->SetSizeDelta({-41, -33});
    }
}

// A rectangle with nothing below it reshapes without disturbing anyone's sync; what is put
// below it afterwards, and its own parent's later changes, still measure it as it is now.
TEST_F(UiLayoutTest, ALeafReshapedThenGivenChildrenIsMeasuredAsItIsNow) {
    Canvas* canvas = UI::CreateCanvas("Screen");
    RectTransform* panel = UI::CreateRect("Panel", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    RectTransform* leaf = UI::CreateRect("Leaf", panel->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    EXPECT_EQ(leaf->size(), Vec2(200, 100));
    leaf->SetSizeDelta({-50, -20});
    RectTransform* child = UI::CreateRect("Child", leaf->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    EXPECT_EQ(child->size(), Vec2(150, 80));
    child->SetSizeDelta({-10, -10});
    leaf->SetSizeDelta({-60, -20});
    EXPECT_EQ(child->size(), Vec2(130, 70));
    panel->SetSizeDelta({300, 100});
    EXPECT_EQ(leaf->size(), Vec2(240, 80));
    EXPECT_EQ(child->size(), Vec2(230, 70));
}
