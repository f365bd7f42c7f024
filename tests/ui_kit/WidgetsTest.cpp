// The themed widgets: colour painting, icons, bar corners, the level-end bar, design switches,
// the transparent colour, the version text, the coin bar and the loading bar.
#include "KitFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Rgba.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/shell/LoadScript.h"
#include "game/ui_kit/BarDesign.h"
#include "game/ui_kit/CoinBar.h"
#include "game/ui_kit/IconScript.h"
#include "game/ui_kit/LevelBarDesign.h"
#include "game/ui_kit/LevelBarScript.h"
#include "game/ui_kit/SetColor.h"
#include "game/ui_kit/VersionsText.h"
#include "game/ui_kit/WidgetTemplate.h"

using engine::Application;
using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::Rgba;
using engine::RoundedImage;
using engine::Shadow;
using engine::Sprite;
using engine::Text;
using engine::Time;

using namespace StandardAssets;
using kit_test::Near;

namespace {
// Checks that the themed widgets turn shared static settings into what they show. A test sets the
// design, game or load statics, builds a widget under the fixture's canvas, usually advances
// frames with Step, and then reads back colours, sprites, radii, text or active flags. The order
// matters: some widgets react as soon as they are added or enabled, while others are only checked
// after a Step. Because the settings are static, a value written in one loop pass or test stays
// until something writes it again.
class WidgetsTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        canvas = MakeCanvas();
        // Set after the base set-up, so nothing done there can override it.
        DS::uiOutline = UIDesignOutline::colored;
    }
    Canvas* canvas = nullptr;
};
}  // namespace

TEST_F(WidgetsTest, SetColorPaintsEveryLayerAndKeepsItsField) {
    GameObject* go = Create("Panel", canvas->transform());
    Image* layers[5];
    for (auto*& img : layers) img = Create("Layer", go->transform())->AddComponent<Image>();
    // Added to an active object: it paints at once, with the field's default (blue), empty arrays.
    auto* paint = go->AddComponent<ui_kit::SetColor>();
    // The null second entry checks that painting skips empty slots in a layer array.
    paint->background = {layers[0], nullptr};
    paint->back = {layers[1]};
    paint->front = {layers[2]};
    paint->icon = {layers[3]};
    paint->gloss = {layers[4]};
    // The argument applies to this one call. Layers 0 to 4 follow the palette order background,
    // back, front, icon, gloss, so the loop below can compare by index.
    paint->SetColors(UIColors::gold);
    auto gold = ui_kit::Resources::GetColors(UIColors::gold);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Near(layers[i]->color, gold[static_cast<size_t>(i)])) << i;
    EXPECT_EQ(paint->color, UIColors::blue);
    // Without an argument the colour comes from the field, which is still blue, so the gold just
    // painted must be replaced.
    paint->SetColors();
    auto blue = ui_kit::Resources::GetColors(UIColors::blue);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Near(layers[i]->color, blue[static_cast<size_t>(i)])) << i;
}

TEST_F(WidgetsTest, IconScriptWithoutResourcesKeepsItsSprite) {
    // Switched on before the first icon exists, so the missing shadow below is due to the absent
    // resources and not to the setting.
    DS::textShadow = true;
    GameObject* go = Create("Icon", canvas->transform());
    auto* img = go->AddComponent<Image>();
    auto editorSprite = std::make_shared<Sprite>();
    img->sprite = editorSprite;
    go->AddComponent<ui_kit::IconScript>()->uiIcon = UIIcon::Lock;
    Step();
    EXPECT_EQ(img->sprite, editorSprite);
    EXPECT_TRUE(go->GetComponents<Shadow>().empty());

    // From here on the resources exist, so the same icon kind now gets its sprite and exactly one
    // enabled shadow.
    ui_kit::Resources* r = MakeResources();
    Image* icon = ui_kit::WidgetTemplate::Icon(canvas->transform(), UIIcon::Lock, {0, 0}, 80);
    Step();
    EXPECT_EQ(icon->sprite, r->GetIcon(UIIcon::Lock));
    auto shadows = icon->gameObject()->GetComponents<Shadow>();
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_TRUE(shadows[0]->enabled());
}

TEST_F(WidgetsTest, BarCornersFollowTheShape) {
    struct Case {
        UIShapeDesign shape;
        float radius;
    };
    // The bar is 60 high, so the radii are half (30), a quarter (15) and an eighth (7.5) of its
    // height. Shape value 5 matches none of these and must leave the radius of 4 alone.
    const Case cases[] = {{UIShapeDesign::round, 30},
                          {UIShapeDesign::rounded, 15},
                          {UIShapeDesign::edge, 7.5f},
                          {static_cast<UIShapeDesign>(5), 4.0f}};
    for (const Case& c : cases) {
        DS::uiShapeDesign = c.shape;
        RoundedImage* bar = ui_kit::WidgetTemplate::Bar(canvas->transform(), "Bar", {0, 0}, {400, 60}, UIColors::green);
        bar->SetRadius(4.0f);  // as the editor left it
        Step();
        EXPECT_FLOAT_EQ(bar->radius, c.radius) << static_cast<int>(c.shape);
    }
}

TEST_F(WidgetsTest, LevelBarShowsTheDesignAndTheOutcome) {
    MakeResources();
    struct Case {
        EndOutcome outcome;
        UIEndPanelDesign design;
        const char* text;
        UIColors color;
    };
    // Each outcome is paired with one design, so three passes cover all the listed outcomes and
    // designs, though not their nine combinations. The Bonus row expects the failed wording
    // together with gold.
    const Case cases[] = {{EndOutcome::Win, UIEndPanelDesign::round, "LEVEL COMPLETED", UIColors::blue},
                          {EndOutcome::Lose, UIEndPanelDesign::bar, "LEVEL FAILED", UIColors::grey},
                          {EndOutcome::Bonus, UIEndPanelDesign::without, "BONUS LEVEL FAILED", UIColors::gold}};
    for (const Case& c : cases) {
        DS::uiEndPanelDesign = c.design;
        GameObject* bar = ui_kit::WidgetTemplate::LevelBar(canvas->transform(), c.outcome, {0, 300}, 600);
        Step();
        auto* design = bar->GetComponent<ui_kit::LevelBarDesign>();
        EXPECT_EQ(design->round->activeSelf(), c.design == UIEndPanelDesign::round);
        EXPECT_EQ(design->bar->activeSelf(), c.design == UIEndPanelDesign::bar);
        EXPECT_EQ(design->without->activeSelf(), c.design == UIEndPanelDesign::without);
        for (const auto& t : design->endBarText) EXPECT_EQ(t->text, c.text);
        // The plate of the shown variant is repainted in the outcome's colour.
        auto paints = bar->GetComponentsInChildren<ui_kit::SetColor>(false);
        // Index 2 is the front layer in the palette order, compared below with the first front
        // image of each painter.
        Rgba front = ui_kit::Resources::GetColors(c.color)[2];
        for (auto* p : paints) {
            EXPECT_EQ(p->color, c.color);
            EXPECT_TRUE(Near(p->front[0]->color, front));
        }
        // An empty list would let the loop above pass without checking anything. Only the design
        // without a plate may have no painters.
        if (c.design != UIEndPanelDesign::without) EXPECT_FALSE(paints.empty());
    }
}

TEST_F(WidgetsTest, LevelBarScriptShowsTheColourDesign) {
    for (UIColorDesign design : {UIColorDesign::mono, UIColorDesign::inner, UIColorDesign::outer}) {
        DS::uiColorDesign = design;
        GameObject* go = Create("LevelBar", canvas->transform());
        // The array order must match the numeric values of mono, inner and outer, because the
        // check compares the index with the enum value. For inner, value 1, only parts[1] may be
        // active.
        GameObject* parts[3] = {Create("Mono", go->transform()), Create("Inner", go->transform()),
                                Create("Outer", go->transform())};
        auto* s = go->AddComponent<ui_kit::LevelBarScript>();
        s->mono = parts[0];
        s->inner = parts[1];
        s->outer = parts[2];
        // The three parts are assigned after the script was added, so the check waits for a frame
        // in which the script can use them.
        Step();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(parts[i]->activeSelf(), i == static_cast<int>(design));
    }
}

TEST_F(WidgetsTest, TransparentVersionAndCoinBar) {
    MakeResources();
    // The colour's own alpha is 1 and the separate setting is 0.3. The plate must end up with 0.3,
    // which shows that the setting replaces the colour's alpha.
    DS::transparentColor = Rgba(0.5f, 0.5f, 0.5f, 1.0f);
    DS::transparentAlpha = 0.3f;
    Image* plate = ui_kit::WidgetTemplate::TransparentPlate(canvas->transform(), "Plate", {0, 0}, {300, 100});

    std::string oldVersion = Application::version;
    // Changed before the label is built, since its text is checked without a Step. EXPECT lets the
    // test go on after a mismatch, so the old version is still restored.
    Application::version = "1.2";
    Text* version = ui_kit::WidgetTemplate::VersionLabel(canvas->transform(), {0, -600});
    EXPECT_EQ(version->text, "VERSION 1.2");
    Application::version = oldVersion;

    Config::GameSettings::coinOn = false;
    GameObject* coins = Create("Coins", canvas->transform());
    coins->AddComponent<ui_kit::CoinBar>();
    EXPECT_FALSE(coins->activeSelf()) << "hidden as soon as it is enabled";
    Config::GameSettings::coinOn = true;
    // Activating the object enables the bar again, and with coins now on it must stay visible.
    coins->SetActive(true);
    EXPECT_TRUE(coins->activeSelf());
    Step();
    EXPECT_TRUE(Near(plate->color, Rgba(0.5f, 0.5f, 0.5f, 0.3f)));
}

TEST_F(WidgetsTest, LoadBarCatchesUpAtFiveBarsPerSecondOfRealTime) {
    MakeResources();
    LoadScript::loadProgress = 0.0f;
    GameObject* bar = ui_kit::WidgetTemplate::LoadingBar(canvas->transform(), {0, -400}, {500, 40}, UIColors::green);
    // Relies on the fill image being on the loading bar's first child.
    Image* fill = bar->transform()->GetChild(0)->gameObject()->GetComponent<Image>();
    Step();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    LoadScript::loadProgress = 1.0f;
    // At quarter speed, a fill driven by scaled time would reach only 0.125 after six steps
    // instead of 0.5.
    Time::timeScale = 0.25f;
    // A step is 1/60 s, so at five bars per second it adds 1/12. Six steps give 0.5, eleven give
    // about 0.917, and the twelfth fills the bar.
    Step(6);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 1e-4f);
    Step(5);
    EXPECT_LT(fill->fillAmount(), 1.0f);
    Step(1);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f) << "full after 0.2 s";
    // Progress is static, so it is put back to zero for whatever test runs next.
    LoadScript::loadProgress = 0.0f;
}
