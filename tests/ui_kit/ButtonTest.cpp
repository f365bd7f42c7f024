// The button builder: sizes, shapes, colours, icon, caption, effects and design per
// configuration, and the press behaviour of ButtonClick.
#include "KitFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "game/ui_kit/ButtonChild.h"
#include "game/ui_kit/ButtonClick.h"
#include "game/ui_kit/ButtonScript.h"
#include "game/ui_kit/ButtonTemplate.h"
#include "game/ui_kit/vfxGloss.h"
#include "game/ui_kit/vfxGlow.h"
#include "services/EventLog.h"

using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Ref;
using engine::Rgba;
using engine::RoundedImage;
using engine::Text;
using engine::Time;
using engine::Transform;
using engine::Vec2;

using namespace StandardAssets;
using kit_test::Near;

namespace {
class ButtonTest : public KitFixture {
protected:
    // The design values are static and read while a button is built. They get a common starting
    // point here; a test that needs another value must set it before it calls Make.
    void SetUp() override {
        KitFixture::SetUp();
        canvas = MakeCanvas();
        DS::uiShapeDesign = UIShapeDesign::round;
        DS::uiColorDesign = UIColorDesign::inner;
        DS::sideScaling = 0.0f;
        DS::buttonBackground = true;
        DS::uiOutline = UIDesignOutline::colored;
    }
    // The reference points into the ButtonScript component on the new object, so it is valid only
    // as long as that object exists.
    ui_kit::Button& Make(ui_kit::ButtonTemplate::Settings s) {
        GameObject* go = ui_kit::ButtonTemplate::Create(canvas->transform(), s);
        return go->GetComponent<ui_kit::ButtonScript>()->button;
    }
    static float Width(const Ref<GameObject>& go) { return go->GetComponent<RectTransform>()->size().x; }
    // Goes through RoundedImage, so it works only for plates that carry one; a plain Image would
    // give a null component here.
    static float Radius(const Ref<GameObject>& go) { return go->GetComponent<RoundedImage>()->radius; }
    static Rgba Color(const Ref<GameObject>& go) { return go->GetComponent<Image>()->color; }
    // The plates of the alternative that is shown.
    static int Shown(const ui_kit::Button& b) {
        // Asks for activeInHierarchy because a plate can be active itself while the alternative
        // above it is switched off. The index found also picks the matching entry in the lists
        // that run parallel to front, such as vfxGloss; -1 means that no front plate is visible.
        for (size_t i = 0; i < b.front.size(); ++i)
            if (b.front[i]->activeInHierarchy()) return static_cast<int>(i);
        return -1;
    }
    Canvas* canvas = nullptr;
};
}  // namespace

TEST_F(ButtonTest, MediumInnerRoundAtZeroSideScaling) {
    // Rounding is applied only when Resources exist, so they have to be made before the button for
    // the radius checks to hold.
    MakeResources();
    ui_kit::ButtonTemplate::Settings s;
    s.size = UIButtonSize::Medium;
    s.vfx = UIVFX::gloss;
    s.iconOn = true;
    ui_kit::Button& b = Make(s);
    // The loops run over the plates of all alternatives, hidden ones included, so a later change
    // of design finds them already sized.
    for (const auto& go : b.background) {
        EXPECT_FLOAT_EQ(Width(go), 320.0f);
        EXPECT_FLOAT_EQ(Radius(go), 100.0f);
    }
    for (const auto& go : b.back) {
        EXPECT_FLOAT_EQ(Width(go), 305.0f);
        EXPECT_FLOAT_EQ(Radius(go), 100.0f);
    }
    for (const auto& go : b.front) {
        EXPECT_FLOAT_EQ(Width(go), 305.0f);
        EXPECT_FLOAT_EQ(Radius(go), 100.0f);
    }
    for (const auto& go : b.icon) {
        EXPECT_FLOAT_EQ(go->transform()->localPosition().x, -115.0f);
        EXPECT_FLOAT_EQ(Radius(go), 100.0f);
    }
    ASSERT_FALSE(b.vfxGloss.empty());
    for (const auto& g : b.vfxGloss) {
        // The gloss runs from one side to the other, symmetric about the centre. Its 205 units lie
        // outside the front plate, whose half width is 152.5, so it enters and leaves beyond the
        // edge.
        EXPECT_FLOAT_EQ(g->startPos().x, -205.0f);
        EXPECT_FLOAT_EQ(g->endPos().x, 205.0f);
        EXPECT_TRUE(g->startAnimate);
    }
    int shown = Shown(b);
    ASSERT_GE(shown, 0);
    // Every alternative has its own gloss, but only the one under the visible plate is active in
    // the hierarchy.
    EXPECT_TRUE(b.vfxGloss[static_cast<size_t>(shown)]->gameObject()->activeInHierarchy());
}

TEST_F(ButtonTest, OuterDesignWidensTheBack) {
    DS::uiColorDesign = UIColorDesign::outer;
    MakeResources();
    ui_kit::Button& b = Make({});
    // The outer design adds 15 to the back plate alone: 305 becomes 320, as wide as the background
    // at zero side scaling, while the front keeps its 305.
    for (const auto& go : b.back) EXPECT_FLOAT_EQ(Width(go), 320.0f);
    for (const auto& go : b.front) EXPECT_FLOAT_EQ(Width(go), 305.0f);
}

TEST_F(ButtonTest, SizeTableWithSideScaling) {
    // Side scaling adds its full value to the plate widths and to the gloss reach, but half of it
    // to the icon's distance, as the icon moves with the left edge. Medium goes from 320, 305 and
    // 205 to 330, 315 and 215, and its icon from -115 to -120.
    DS::sideScaling = 10.0f;
    struct Case {
        UIButtonSize size;
        float a, b, c, d, e;
    };
    // The columns are the widths of background, back and front, the icon's x and the reach of the
    // gloss, for the inner design. Round and SmallIcon have their icon in the middle, hence the 0.
    const Case cases[] = {
        {UIButtonSize::XSmall, 230, 215, 215, -70, 165},  {UIButtonSize::Small, 280, 265, 265, -95, 190},
        {UIButtonSize::Medium, 330, 315, 315, -120, 215}, {UIButtonSize::Large, 380, 365, 365, -145, 240},
        {UIButtonSize::Round, 90, 75, 75, 0, 60},         {UIButtonSize::SmallIcon, 230, 215, 215, 0, 165},
    };
    for (UIColorDesign design : {UIColorDesign::inner, UIColorDesign::outer})
        for (const Case& c : cases) {
            DS::uiColorDesign = design;
            ui_kit::ButtonTemplate::Settings s;
            s.size = c.size;
            s.iconOn = true;
            ui_kit::Button& b = Make(s);
            // Only column b depends on the design, so one table serves both: Medium has a back of
            // 315 with inner and 330 with outer.
            float grow = design == UIColorDesign::outer ? 15.0f : 0.0f;
            SCOPED_TRACE(static_cast<int>(c.size));
            // The record holds the calculated numbers; the checks after it read the real
            // rectangles, so a size that was calculated but not applied is noticed too.
            EXPECT_FLOAT_EQ(b.sizeRecord().a, c.a);
            EXPECT_FLOAT_EQ(b.sizeRecord().b, c.b + grow);
            EXPECT_FLOAT_EQ(b.sizeRecord().c, c.c);
            EXPECT_FLOAT_EQ(b.sizeRecord().d, c.d);
            EXPECT_FLOAT_EQ(b.sizeRecord().e, c.e);
            EXPECT_FLOAT_EQ(Width(b.background[0]), c.a);
            EXPECT_FLOAT_EQ(Width(b.back[0]), c.b + grow);
            EXPECT_FLOAT_EQ(Width(b.front[0]), c.c);
            EXPECT_FLOAT_EQ(b.icon[0]->transform()->localPosition().x, c.d);
        }
}

TEST_F(ButtonTest, CaptionPlacementAndCase) {
    MakeResources();
    struct Case {
        UIButtonSize size;
        bool iconOn;
        bool shown;
        float x, widthLoss;
    };
    // An icon moves the caption by 32.5 and takes another 65 off its width, so the right edge
    // stays and only the left one gives way. With Medium's front of 305 the caption spans -137.5
    // to 137.5 without an icon and -72.5 to 137.5 with one.
    const Case cases[] = {{UIButtonSize::Medium, false, true, 0, 30},
                          {UIButtonSize::Medium, true, true, 32.5f, 95},
                          {UIButtonSize::Large, true, true, 32.5f, 95},
                          {UIButtonSize::Round, true, false, 0, 0},
                          {UIButtonSize::SmallIcon, true, false, 0, 0}};
    for (const Case& c : cases) {
        ui_kit::ButtonTemplate::Settings s;
        s.size = c.size;
        s.iconOn = c.iconOn;
        s.text = "next level";
        ui_kit::Button& b = Make(s);
        Text* t = b.buttonText.get();
        ASSERT_TRUE(t);
        SCOPED_TRACE(static_cast<int>(c.size));
        EXPECT_EQ(t->gameObject()->activeSelf(), c.shown);
        // Sizes that show only an icon hide the caption; its text and place are not checked then,
        // and the zeros in their rows are not used.
        if (!c.shown) continue;
        // The capitals are made by the builder, as the settings passed in lower case.
        EXPECT_EQ(t->text, "NEXT LEVEL");
        Vec2 front = b.front[0]->GetComponent<RectTransform>()->size();
        EXPECT_FLOAT_EQ(t->transform()->localPosition().x, c.x);
        EXPECT_FLOAT_EQ(t->rectTransform()->size().x, front.x - c.widthLoss);
        EXPECT_FLOAT_EQ(t->rectTransform()->size().y, front.y);
    }
}

TEST_F(ButtonTest, TransparentButtonHasOnlyATintedFrontAndNoEffect) {
    MakeResources();
    // The colour has alpha 1 on purpose: the front must take its red, green and blue from here but
    // its alpha from transparentAlpha, which gives 0.5.
    DS::transparentColor = Rgba(0.1f, 0.2f, 0.3f, 1.0f);
    DS::transparentAlpha = 0.5f;
    for (UIVFX vfx : {UIVFX::gloss, UIVFX::glow}) {
        ui_kit::ButtonTemplate::Settings s;
        s.transparent = true;
        s.vfx = vfx;
        ui_kit::Button& b = Make(s);
        for (const auto& go : b.background) EXPECT_FALSE(go->activeSelf());
        for (const auto& go : b.back) EXPECT_FALSE(go->activeSelf());
        for (const auto& go : b.front) EXPECT_TRUE(Near(Color(go), Rgba(0.1f, 0.2f, 0.3f, 0.5f)));
        // The two effects are switched off in different ways: the gloss is an object of its own
        // and is deactivated, while the glow is a component that is disabled.
        for (const auto& g : b.vfxGloss) EXPECT_FALSE(g->gameObject()->activeSelf());
        for (const auto& g : b.vfxGlow) EXPECT_FALSE(g->enabled());
        // Half a second is enough for a glow still at work to move the front colour away from the
        // tint.
        Step(30);
        for (const auto& go : b.front) EXPECT_TRUE(Near(Color(go), Rgba(0.1f, 0.2f, 0.3f, 0.5f))) << "no pulse";
    }
}

TEST_F(ButtonTest, ColoursLayersAndGlowFromTheColourSet) {
    MakeResources();
    DS::version = Version::drovik;
    ui_kit::ButtonTemplate::Settings s;
    s.color = UIColors::gold;
    s.vfx = UIVFX::glow;
    s.iconOn = true;
    ui_kit::Button& b = Make(s);
    // The positions in a colour set matter: 0 is the background, 1 the back, 2 the front and the
    // glow's start, 3 the icon, 5 the glow's end. The front is not compared while the glow runs,
    // because the glow changes it.
    const auto set = ui_kit::Resources::GetColors(UIColors::gold);
    EXPECT_TRUE(Near(Color(b.background[0]), set[0]));
    EXPECT_TRUE(Near(Color(b.back[0]), set[1]));
    EXPECT_TRUE(Near(Color(b.icon[0]), set[3]));
    for (const auto& g : b.vfxGlow) {
        EXPECT_TRUE(g->enabled());
        EXPECT_TRUE(Near(g->startColor, set[2]));
        EXPECT_TRUE(Near(g->endColor, set[5]));
    }
    for (const auto& g : b.vfxGloss) EXPECT_FALSE(g->gameObject()->activeSelf()) << "glow only";

    // The settings screen changes the colour and rebuilds.
    b.uiColor = UIColors::grey;
    b.uiVFX = UIVFX::none;
    // Changing the fields has no effect by itself; Init applies them to the button that is already
    // there, so the reference b stays valid.
    b.Init();
    const auto grey = ui_kit::Resources::GetColors(UIColors::grey);
    // With the glow off the front must show the plain colour of the new set, not a shade left over
    // from the pulse.
    for (const auto& go : b.front) EXPECT_TRUE(Near(Color(go), grey[2]));
    for (const auto& g : b.vfxGlow) EXPECT_FALSE(g->enabled());
}

TEST_F(ButtonTest, DesignSwitchesBackgroundAndIconBack) {
    MakeResources();
    for (UIColorDesign design : {UIColorDesign::mono, UIColorDesign::inner, UIColorDesign::outer}) {
        DS::uiColorDesign = design;
        // Off for the outer design only, so both values of the switch are met within the one loop.
        DS::buttonBackground = design != UIColorDesign::outer;
        ui_kit::ButtonTemplate::Settings s;
        s.iconOn = true;
        s.iconBack = false;
        ui_kit::Button& b = Make(s);
        // The first child of the root holds the three alternatives beside other parts. Only
        // children with a ButtonChild marker are alternatives, so the loop passes over the rest.
        Transform* scaling = b.buttonScript->transform()->GetChild(0);
        int alternatives = 0;
        for (Transform* child : scaling->children())
            if (auto* marker = child->gameObject()->GetComponent<ui_kit::ButtonChild>()) {
                ++alternatives;
                EXPECT_EQ(child->gameObject()->activeSelf(), marker->uiColorDesign == design);
            }
        // Without this count the loop above would also pass if no child had a marker.
        EXPECT_EQ(alternatives, 3);
        for (const auto& go : b.background) EXPECT_EQ(go->activeSelf(), DS::buttonBackground);
        EXPECT_TRUE(b.icon[0]->activeSelf()) << "the icon group stays";
        EXPECT_FALSE(b.icon[0]->GetComponent<Image>()->enabled()) << "only its back image is off";
        // The design's scale lies on this child and not on the root, whose own scale is used by
        // the press animation; put on the root, the two would overwrite each other.
        EXPECT_FLOAT_EQ(scaling->localScale().x, DS::buttonScaling);
    }
}

TEST_F(ButtonTest, IconSpriteAndNoResources) {
    // Without Resources: colours still apply; no rounding, no sprite.
    ui_kit::ButtonTemplate::Settings s;
    s.iconOn = true;
    s.icon = UIIcon::Settings;
    // Must be built before MakeResources is called further down, since this button stands for the
    // case without them.
    ui_kit::Button& bare = Make(s);
    // The round shape is chosen in SetUp, yet without Resources the corners stay square instead of
    // the build failing.
    EXPECT_FLOAT_EQ(Radius(bare.front[0]), 0.0f);
    EXPECT_FALSE(bare.icons[0]->GetComponent<Image>()->sprite);
    // The colour sets come from a static function and need no Resources object. Blue is what the
    // settings hold when no colour is chosen.
    EXPECT_TRUE(Near(Color(bare.front[0]), ui_kit::Resources::GetColors(UIColors::blue)[2]));

    ui_kit::Resources* r = MakeResources();
    ui_kit::Button& b = Make(s);
    EXPECT_EQ(b.icons[0]->GetComponent<Image>()->sprite, r->GetIcon(UIIcon::Settings));
    s.iconOn = false;
    ui_kit::Button& plain = Make(s);
    // Without an icon the whole group is off, unlike iconBack, which hides only the image behind
    // the icon.
    EXPECT_FALSE(plain.icon[0]->activeSelf());
}

TEST_F(ButtonTest, OneTimeButtonFiresOnceButStillSquashesAndPulses) {
    MakeResources();
    // Both flags are set so that the pulses counted at the end can be given at all.
    Values::hapticAvailable = true;
    Values::hapticOn = true;
    ui_kit::ButtonTemplate::Settings s;
    s.oneTime = true;
    ui_kit::Button& b = Make(s);
    auto* click = b.buttonScript->gameObject()->GetComponent<ui_kit::ButtonClick>();
    int fired = 0;
    click->onClick.AddListener([&] { ++fired; });
    for (int tap = 0; tap < 3; ++tap) {
        // Set again before every press and every release, as the cooldown would otherwise hold
        // back a pulse and the counts would depend on timing.
        HapticCooldown::hapticReady = true;
        TouchDown(360, 640);
        Step();
        // A used one-time button still answers the touch: the squash must run on the second and
        // third tap as well.
        EXPECT_TRUE(click->animating()) << "tap " << tap;
        HapticCooldown::hapticReady = true;
        TouchUp(360, 640);
        // 40 frames leave time to grow back fully, so the next tap starts from rest.
        Step(40);
        EXPECT_FALSE(click->animating());
    }
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(EventLog::Find("haptics", "LightImpact").size(), 3u);
    // The light pulse comes with every tap, the medium one only once, in step with the single
    // click that fired.
    EXPECT_EQ(EventLog::Find("haptics", "MediumImpact").size(), 1u);
}

TEST_F(ButtonTest, SquashFollowsRealTimeAndGrowsBackFromWhereItWas) {
    MakeResources();
    // The scale a held button shrinks to; the checks below use the same number.
    AS::animationPopupScaleDown = 0.875f;
    ui_kit::Button& b = Make({});
    Transform* root = b.buttonScript->transform();
    auto* click = root->gameObject()->GetComponent<ui_kit::ButtonClick>();
    int fired = 0;
    click->onClick.AddListener([&] { ++fired; });
    Time::timeScale = 0.1f;  // slow motion does not slow the press
    TouchDown(360, 640);
    Step();
    Step(1);
    // 3 units of scale length a second: two frames of 1/60 s.
    float expected = 1.0f - 3.0f * (2.0f / 60.0f) / std::sqrt(3.0f);
    // The speed is measured along the scale vector, whose three parts change together, so one axis
    // gets 3 / sqrt(3), about 1.73 a second. Two frames take off about 0.058 and leave 0.942;
    // scaled time would have left about 0.994.
    EXPECT_NEAR(root->localScale().x, expected, 1e-3f);
    // The way down to 0.875 takes about 0.07 s, so after 30 frames the button has long been
    // resting there.
    Step(30);
    EXPECT_NEAR(root->localScale().x, 0.875f, 1e-4f) << "held: it rests at the squashed scale";
    TouchUp(360, 640);
    Step();
    float after = root->localScale().x;
    // One frame after the release the scale must lie between the two ends: it grows from the
    // squashed value and neither jumps to 1 nor starts from somewhere else.
    EXPECT_GT(after, 0.875f);
    EXPECT_LT(after, 1.0f);
    Step(30);
    EXPECT_FLOAT_EQ(root->localScale().x, 1.0f);
    // The press and the long hold count as one click.
    EXPECT_EQ(fired, 1);
}
