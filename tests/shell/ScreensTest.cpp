/*
 * Checks how the shell's screen components behave when they are enabled and as frames pass: canvas
 * scaling, variant switches, stage points, the level caption, the start hint and the fill bar. The
 * tests build small object trees in code, some of them through Prefabs whose builder wires up the
 * references, and then drive them through the SA functions, SetActive and Step. The variant, the
 * point design and the level come from static settings, so a test sets these before it creates the
 * objects that depend on them. Results are read straight from the components, or from the log
 * where a call is expected to be refused.
 */
#include "FlowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/shell/CanvasSetup.h"
#include "game/shell/LevelFillBar.h"
#include "game/shell/LevelScript.h"
#include "game/shell/LevelText.h"
#include "game/shell/MenuScript.h"
#include "game/shell/StagePointScript.h"
#include "game/shell/StageScript.h"
#include "game/shell/StartCondition.h"
#include "game/ui_kit/AnimationPopupList.h"

using engine::Canvas;
using engine::CanvasScaler;
using engine::Destroy;
using engine::GameObject;
using engine::Image;
using engine::Instantiate;
using engine::Log;
using engine::Prefab;
using engine::Quat;
using engine::Ref;
using engine::RoundedImage;
using engine::Text;
using engine::UI;
using engine::Vec2;
using engine::Vec3;

namespace {
using StandardAssets::Version;

// The order and the spelling both matter. MakeStages hands out templates 0 to 3 in this order, and
// ExpectOnlyShown compares these names with those of the objects built in MakeSwitch.
constexpr std::pair<Version, const char*> kVariants[] = {
    {Version::drovik, "drovik"}, {Version::selmar, "selmar"}, {Version::quinto, "quinto"}, {Version::pavrel, "pavrel"}};

// A stage point template as the screens have it: a holder whose first child is the point,
// with a lit and an unlit look below it; every one of them rounded.
Prefab PointTemplate(const std::string& name) {
    // The builder captures nothing, so it can still run after this function has returned and gives
    // a separate point each time.
    return Prefab{name, [](GameObject& root) {
                      GameObject* point = GameObject::Create("Point", root.transform());
                      point->AddComponent<RoundedImage>();
                      GameObject* on = GameObject::Create("On", point->transform());
                      on->AddComponent<RoundedImage>();
                      GameObject* off = GameObject::Create("Off", point->transform());
                      off->AddComponent<RoundedImage>();
                      auto* script = point->AddComponent<StagePointScript>();
                      script->stageON = on;
                      script->stageOFF = off;
                  }};
}

// Fixture with builders for the stage row and the variant switches, and with checks that read
// their state back.
class ScreensTest : public FlowFixture {
protected:
    StageScript* MakeStages() {
        // All templates are pushed before the builder below takes their addresses, because a
        // growing vector may move its elements. A later call in the same test appends four more
        // but still uses the first four, so a row from an earlier call must be gone by then.
        for (auto& [v, name] : kVariants) templates.push_back(PointTemplate(name));
        Prefab row{"row", [this](GameObject& root) {
                       root.AddComponent<ui_kit::AnimationPopupList>();
                       auto* stages = root.AddComponent<StageScript>();
                       stages->stagePointDrovik = &templates[0];
                       stages->stagePointSelmar = &templates[1];
                       stages->stagePointQuinto = &templates[2];
                       stages->stagePointPavrel = &templates[3];
                   }};
        return Instantiate(&row)->GetComponent<StageScript>();
    }
    // Counts a point only when its lit look is on and its unlit look is off, so a half-switched
    // point shows up as a missing one. It reads activeSelf, which a hidden parent does not change.
    static int Lit(StageScript* stages) {
        int n = 0;
        for (auto& p : stages->stagePointScripts)
            if (p->stageON->activeSelf() && !p->stageOFF->activeSelf()) ++n;
        return n;
    }
    // Works for any component type with these four members. They are filled in after AddComponent,
    // so a check straight after Instantiate passes only if the switch acts once the builder has
    // finished.
    template <class Switch>
    Switch* MakeSwitch() {
        Prefab p{"switch", [](GameObject& root) {
                     auto* s = root.AddComponent<Switch>();
                     s->drovik = GameObject::Create("drovik", root.transform());
                     s->selmar = GameObject::Create("selmar", root.transform());
                     s->quinto = GameObject::Create("quinto", root.transform());
                     s->pavrel = GameObject::Create("pavrel", root.transform());
                 }};
        return Instantiate(&p)->template GetComponent<Switch>();
    }
    template <class Switch>
    void ExpectOnlyShown(Switch* s, const char* name) {
        for (const Ref<GameObject>* go : {&s->drovik, &s->selmar, &s->quinto, &s->pavrel})
            EXPECT_EQ((*go)->activeSelf(), (*go)->name == name) << (*go)->name;
    }
    // Owns the templates that a StageScript refers to by plain pointer, so it has to outlive the
    // rows made from it.
    std::vector<Prefab> templates;
};
}  // namespace

// The sizes narrow down where the scaler changes over: 1080x1920 is an aspect of 0.5625 and still
// matches the width (0), while 1080x1800 is 0.6 and matches the height (1).
TEST_F(ScreensTest, CanvasSetup_MatchesWidthUpToHalfAspectAndHeightAbove) {
    // Without a main camera CanvasSetup leaves the scaler alone, as the next test shows, and the
    // checks below would see the starting values.
    CreateMainCamera();
    struct Case {
        int w, h;
        float match;
    } cases[] = {{1080, 2340, 0.0f}, {1080, 1920, 0.0f}, {720, 1440, 0.0f}, {1536, 2048, 1.0f}, {1080, 1800, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SetScreen(c.w, c.h);
        Canvas* canvas = UI::CreateCanvas("Screen");
        CanvasScaler* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
        // No case expects 0.5 or 100x100, so the checks below pass only if CanvasSetup has written
        // both fields.
        scaler->matchWidthOrHeight = 0.5f;
        scaler->referenceResolution = {100, 100};
        canvas->gameObject()->AddComponent<CanvasSetup>();
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
        EXPECT_EQ(scaler->referenceResolution, Vec2(720, 1280));
        EXPECT_EQ(scaler->uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
        // Enabling again after a screen change scales anew.
        SetScreen(c.h, c.w);
        // With the sides swapped the screen is wider than tall, for example 2340/1080 = 2.17, so
        // the height is matched. The cases that began at 0 therefore prove that the value is
        // computed again. Switching off first is needed for the second call to count as a new
        // enable.
        canvas->gameObject()->SetActive(false);
        canvas->gameObject()->SetActive(true);
        EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
    }
}

TEST_F(ScreensTest, CanvasSetup_WithoutScalerOrCameraChangesNothingAndDoesNotCrash) {
    GameObject* bare = Create("NoScaler");
    bare->AddComponent<Canvas>();
    bare->AddComponent<CanvasSetup>();
    EXPECT_TRUE(Log::Contains("NoScaler"));
    Canvas* canvas = UI::CreateCanvas("NoCamera");
    canvas->gameObject()->GetComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    canvas->gameObject()->AddComponent<CanvasSetup>();
    EXPECT_EQ(canvas->gameObject()->GetComponent<CanvasScaler>()->matchWidthOrHeight, 0.5f);
}

TEST_F(ScreensTest, VariantSwitches_ShowExactlyTheConfiguredObjectEachTimeTheyAreEnabled) {
    for (auto& [version, name] : kVariants) {
        SCOPED_TRACE(name);
        Config::DesignSettings::version = version;
        auto* level = MakeSwitch<LevelScript>();
        auto* menu = MakeSwitch<MenuScript>();
        ExpectOnlyShown(level, name);
        ExpectOnlyShown(menu, name);
        // Something else showed the others meanwhile; the next enable puts the variant back.
        for (const Ref<GameObject>* go : {&menu->drovik, &menu->selmar, &menu->quinto, &menu->pavrel})
            (*go)->SetActive(true);
        // Hiding the parent does not clear the children's own activeSelf, so the wrongly shown
        // ones stay on until the switch itself turns them off on enable.
        menu->gameObject()->SetActive(false);
        menu->gameObject()->SetActive(true);
        ExpectOnlyShown(menu, name);
    }
    // An unknown variant leaves everything as it is.
    Config::DesignSettings::version = static_cast<Version>(9);
    // The value 9 matches no entry of kVariants. The children are active when created, so all four
    // still being on means that the switch touched none of them.
    auto* menu = MakeSwitch<MenuScript>();
    for (const Ref<GameObject>* go : {&menu->drovik, &menu->selmar, &menu->quinto, &menu->pavrel})
        EXPECT_TRUE((*go)->activeSelf());
}

// Points light from the front of the list, one for each call, and currentStage serves as both the
// number of lit points and the index of the next one.
TEST_F(ScreensTest, Stages_ThreePointsLightInOrderAndAFourthOnlyWarns) {
    StageScript* stages = MakeStages();
    SA::Stages(3);
    ASSERT_EQ(stages->stagePointScripts.size(), 3u);
    for (auto& p : stages->stagePointScripts) EXPECT_TRUE(p->gameObject()->activeInHierarchy());
    EXPECT_EQ(Lit(stages), 0);
    for (int i = 1; i <= 3; ++i) {
        SA::ActivateNextStage();
        EXPECT_EQ(Lit(stages), i);
        EXPECT_TRUE(stages->stagePointScripts[i - 1]->stageON->activeSelf()) << "in creation order";
    }
    EXPECT_FALSE(Log::Contains("Nächste Stage aktivieren nicht möglich "));
    SA::ActivateNextStage();
    EXPECT_EQ(Log::Count("Nächste Stage aktivieren nicht möglich "), 1u);
    EXPECT_EQ(Lit(stages), 3);
    // The refused fourth call must not advance the counter, or the point appended next would be
    // skipped.
    EXPECT_EQ(stages->currentStage, 3);

    // A second call appends and keeps the count of lit points.
    SA::Stages(2);
    // Three old points plus two new ones make five. The next call then lights index 3, the first
    // of the new ones, which gives four lit.
    EXPECT_EQ(stages->stagePointScripts.size(), 5u);
    EXPECT_EQ(stages->currentStage, 3);
    SA::ActivateNextStage();
    EXPECT_EQ(Lit(stages), 4);
}

// The row exists but SA::Stages has not been called, so the list is empty and even the first step
// is refused.
TEST_F(ScreensTest, Stages_BeforeAnyPointOnlyWarns) {
    MakeStages();
    SA::ActivateNextStage();
    EXPECT_EQ(Log::Count("Nächste Stage aktivieren nicht möglich "), 1u);
}

// The last case uses a version outside the enum's named values and expects the drovik template as
// the fallback.
TEST_F(ScreensTest, Stages_VariantPicksTheTemplateAndTheDesignShapesThePoints) {
    struct Case {
        Version version;
        const char* template_;
        StandardAssets::StagePointDesign design;
        float radius;
        Vec3 euler;
    } cases[] = {
        {Version::selmar, "selmar", StandardAssets::StagePointDesign::round, 1000.0f, {0, 0, 0}},
        {Version::quinto, "quinto", StandardAssets::StagePointDesign::diagonal, 0.0f, {33.75f, 11.25f, 0}},
        {static_cast<Version>(7), "drovik", StandardAssets::StagePointDesign::round, 1000.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.template_);
        // Each case needs a fresh scene, or the row of the previous case would still be there when
        // SA::Stages runs. The templates vector is not cleared by this.
        TearDown();
        SetUp();
        // Set before MakeStages, because the chosen template is checked as soon as the row exists.
        Config::DesignSettings::version = c.version;
        Config::DesignSettings::stagePointDesign = c.design;
        StageScript* stages = MakeStages();
        EXPECT_EQ(stages->stagePoint->name, c.template_);
        SA::Stages(1);
        StagePointScript* point = stages->stagePointScripts[0].get();
        // Passing true asks for inactive objects too, since the On and Off looks are not shown
        // together and both need the right radius.
        for (RoundedImage* r : point->gameObject()->GetComponentsInChildren<RoundedImage>(true))
            EXPECT_EQ(r->radius, c.radius) << r->gameObject()->name;
        Quat expected = Quat::Euler(c.euler.x, c.euler.y, c.euler.z);
        Quat got = point->transform()->localRotation();
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(std::fabs(Quat::Dot(got, expected)), 1.0f, 1e-5f);
        // The design is a static setting, so it is put back for whatever runs next.
        Config::DesignSettings::stagePointDesign = StandardAssets::StagePointDesign::round;
    }
}

TEST_F(ScreensTest, LevelCaptionAndStartHint) {
    // The level is stored as an index from 0 and shown from 1, so 9 has to appear as LEVEL 10 at
    // the end of the test.
    Values::currentLevel = 9;
    GameObject* caption = Create("Caption");
    Text* text = caption->AddComponent<Text>();
    caption->AddComponent<LevelText>();
    struct Case {
        Version version;
        bool image;
    } cases[] = {{Version::selmar, false}, {Version::drovik, true}, {Version::pavrel, false}};
    std::vector<StartCondition*> hints;
    for (const Case& c : cases) {
        Config::DesignSettings::version = c.version;
        GameObject* hint = Create("Hint");
        auto* condition = hint->AddComponent<StartCondition>();
        condition->text = GameObject::Create("HintText", hint->transform())->AddComponent<Text>();
        condition->image = GameObject::Create("HintImage", hint->transform())->AddComponent<Image>();
        // Starts switched off so that the check below proves StartCondition turned it on.
        condition->text->SetEnabled(false);
        Step();  // before its first frame
        EXPECT_EQ(condition->text->text, "TAP TO START");
        EXPECT_TRUE(condition->text->enabled());
        EXPECT_EQ(condition->image->enabled(), c.image);
    }
    EXPECT_EQ(text->text, "LEVEL 10");
}

// Follows one bar through its life: it hides itself in the first frame, appears on SetFill, moves
// only while a game runs, and clears its static reference when destroyed.
TEST_F(ScreensTest, FillBar_HiddenUntilSetFillThenFollowsOnlyWhileALevelRuns) {
    GameObject* bar = Create("FillBar");
    auto* fill = bar->AddComponent<LevelFillBar>();
    auto* image = GameObject::Create("Fill", bar->transform())->AddComponent<Image>();
    image->type = Image::Type::Filled;
    fill->image = image;
    Step();
    EXPECT_FALSE(bar->activeSelf());
    // The reference must keep pointing at the bar while it is hidden, since that is when SetFill
    // has to reach it.
    EXPECT_EQ(LevelFillBar::fillBar.get(), fill);
    SA::SetFill(0.25f);
    EXPECT_TRUE(bar->activeSelf());
    Step();
    // The 0.25 is remembered but not shown yet: the image keeps its full amount until IsGame(true)
    // and one more frame.
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f) << "no level runs yet";
    SA::IsGame(true);
    Step();
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    Destroy(bar);
    Step();
    EXPECT_FALSE(LevelFillBar::fillBar);
}
