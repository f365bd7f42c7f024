#if VALTORIS_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "app/Autopilot.h"
#include "engine/core/Component.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/ui/AlertDialog.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "game/gameplay/FillTackle.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/Config.h"
#include "game/shell/GameScript.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"
#include "game/track/BuildingScript.h"
#include "game/track/EndEnemy.h"
#include "game/track/EndPlatte.h"
#include "game/track/MulScript.h"
#include "game/ui_kit/Resources.h"
#include "tests/render/GlTestFixture.h"

using engine::AlertDialog;
using engine::Camera;
using engine::Component;
using engine::FindObjectsOfType;
using engine::GameObject;
using engine::Image;
using engine::Rect;
using engine::RectTransform;
using engine::Rgba;
using engine::SceneManager;
using engine::Text;
using engine::TextAnchor;
using engine::TextMesh;
using engine::Vec3;

namespace {
// The whole game on the real renderer: the loading scene, the menu, a level played by the
// autopilot through its phases, and the end panel. Each picture is checked for what a player
// must see. With VALTORIS_UPDATE_SCREENSHOTS=dir the pictures are also written there (the
// README's screenshots come from this test).
class GameScenesRenderTest : public GlTestFixture {
protected:
    // A skip in the base SetUp only returns from that function, so it has to be checked here
    // before the game is started.
    void SetUp() override {
        GlTestFixture::SetUp();
        if (IsSkipped()) return;
        StartShippedGame();
    }
    Picture Shot(const char* name) {
        Picture p = Capture();
        if (const char* dir = std::getenv("VALTORIS_UPDATE_SCREENSHOTS"); dir && *dir)
            p.SavePng(std::string(dir) + "/" + name + ".png");
        return p;
    }
};
}  // namespace

namespace {
// The weights add up to 1, so a grey of 0.5 has a luma of 0.5.
float Luma(Rgba c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
// The spread between the strongest and weakest channel, not the HSV ratio: any grey gives 0, and
// dark colours score low.
float Saturation(Rgba c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
// Mid-grey only: (0.40, 0.42, 0.45) has a spread of 0.05 and a luma of about 0.42 and passes,
// while white fails on luma.
bool IsRoad(Rgba c) { return Saturation(c) < 0.14f && Luma(c) > 0.25f && Luma(c) < 0.62f; }
bool IsRed(Rgba c) { return c.r > c.g + 0.2f && c.r > c.b + 0.2f; }
// Blue gets a smaller margin than red, so a bluish green such as (0.3, 0.5, 0.4) still counts.
bool IsGreen(Rgba c) { return c.g > c.r + 0.15f && c.g > c.b + 0.08f; }

// Fraction of pixels in a region of the picture (fractions, y up) that pass a test.
template <class F>
float ShareWhere(const Picture& p, F test, float x0, float y0, float x1, float y1) {
    // The upper bounds are exclusive: on a picture 720 wide, 0.25 to 0.75 covers columns 180 to
    // 539. Nothing is clamped, so callers must keep to 0 to 1.
    long hit = 0, n = 0;
    for (int y = static_cast<int>(y0 * p.height); y < static_cast<int>(y1 * p.height); ++y)
        for (int x = static_cast<int>(x0 * p.width); x < static_cast<int>(x1 * p.width); ++x, ++n)
            if (test(p.At(x, y))) ++hit;
    // A region that holds no pixel gives 0 instead of dividing by zero.
    return n ? static_cast<float>(hit) / n : 0.0f;
}

// The screen rectangle of an interface element as fractions of the frame.
Rect Fractions(const GameObject* go, const Picture& p) {
    auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    // A missing object or transform gives an empty rectangle, which callers catch by asserting a
    // minimum width.
    if (!rt) return {};
    Rect r = rt->screenRect();
    return {r.x / p.width, r.y / p.height, r.width / p.width, r.height / p.height};
}
}  // namespace

TEST_F(GameScenesRenderTest, LevelOnePlayedThroughShowsEveryPhase) {
    Autopilot bot(1);

    // First start: the loading screen with the privacy dialog over it.
    ASSERT_TRUE(StepUntil([] { return AlertDialog::IsShowing(); }, 10.0));
    Step(10);
    Picture loading = Shot("loading");
    EXPECT_GT(loading.Contrast(), 0.08f) << "not blank";
    EXPECT_GT(Luma(loading.Mean(0.2f, 0.42f, 0.8f, 0.58f)), Luma(loading.Mean(0.0f, 0.9f, 1.0f, 1.0f)) + 0.3f)
        << "a bright dialog box over the darker loading screen";
    EXPECT_GT(loading.EdgeDensity(0.1f, 0.35f, 0.9f, 0.65f), 0.004f) << "the dialog's words";
    // The dialog speaks the kit's type, centred, and keeps clear of the title and "LOADING".
    {
        AlertDialog* dialog = AlertDialog::Current();
        ASSERT_NE(dialog, nullptr);
        const auto kitFont = ui_kit::Resources::GetFont();
        for (Text* t : dialog->gameObject()->GetComponentsInChildren<Text>()) {
            EXPECT_EQ(t->font, kitFont) << t->text;
            EXPECT_EQ(t->alignment, TextAnchor::MiddleCenter) << t->text;
        }
        const Rect box = dialog->boxRect();
        for (const char* word : {"GameTitle", "LoadingText"}) {
            GameObject* go = GameObject::Find(word);
            ASSERT_NE(go, nullptr) << word;
            EXPECT_FALSE(go->GetComponent<RectTransform>()->screenRect().Overlaps(box)) << "the dialog covers " << word;
        }
    }

    // The menu over the world: sky above, road below, the caption.
    ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().buildIndex() == 1; }, 20.0, &bot));
    StepUntil([] { return false; }, 1.5);
    Picture menu = Shot("menu");
    EXPECT_GT(Luma(menu.Mean(0.0f, 0.8f, 1.0f, 1.0f)), 0.6f) << "a bright sky";
    EXPECT_GT(ShareWhere(menu, IsRoad, 0.25f, 0.3f, 0.75f, 0.5f), 0.2f) << "the road ahead";
    EXPECT_GT(menu.EdgeDensity(0.35f, 0.87f, 0.65f, 0.93f, 0.15f), 0.02f) << "the level caption";

    // Running: a gate pair and a building ahead of the character.
    auto inView = [](const Component* c) {
        Camera* cam = Camera::main();
        if (!cam || !c->gameObject()->activeInHierarchy()) return false;
        Vec3 v = cam->WorldToViewportPoint(c->transform()->position());
        return v.z > 6 && v.z < 45 && v.x > 0.1f && v.x < 0.9f && v.y > 0.1f && v.y < 0.9f;
    };
    ASSERT_TRUE(StepUntil(
        [&] {
            if (!SA::Hide::isGame) return false;
            bool gate = false, building = false;
            for (auto* g : FindObjectsOfType<MulScript>()) gate |= g->activ && inView(g);
            for (auto* b : FindObjectsOfType<BuildingScript>()) building |= !b->broken() && inView(b);
            return gate && building;
        },
        90.0, &bot));
    Picture run = Shot("run");
    EXPECT_GT(ShareWhere(run, IsRed, 0.0f, 0.3f, 1.0f, 0.9f), 0.005f) << "the bad gate is red";
    EXPECT_GT(ShareWhere(run, IsGreen, 0.0f, 0.3f, 1.0f, 0.9f), 0.005f) << "the good gate is green";
    EXPECT_GT(ShareWhere(run, IsRoad, 0.0f, 0.0f, 1.0f, 0.5f), 0.3f) << "the road under the character";
    // Letters around the gate in view and around the health number over the character.
    auto around = [&](Vec3 world, float half) {
        Vec3 v = Camera::main()->WorldToViewportPoint(world);
        return run.EdgeDensity(v.x - half, v.y - half * 0.6f, v.x + half, v.y + half * 0.6f, 0.15f);
    };
    for (auto* g : FindObjectsOfType<MulScript>())
        if (g->activ && inView(g)) {
            EXPECT_GT(around(g->transform()->position() + Vec3{0, 1.5f, 0}, 0.15f), 0.01f) << "the gate's label";
            break;
        }
    ASSERT_TRUE(PlayerScript::scr && PlayerScript::scr->txtHealth);
    EXPECT_GT(around(PlayerScript::scr->txtHealth->transform()->position(), 0.1f), 0.01f) << "the health number";

    // The sprint: the speed bar shows, in a strong colour.
    ASSERT_TRUE(StepUntil(
        [] {
            auto* p = PlayerScript::scr.get();
            return p && p->isTackleMode();
        },
        120.0, &bot));
    StepUntil([] { return false; }, 0.7, &bot);
    Picture sprint = Shot("sprint");
    ASSERT_TRUE(FillTackle::scr);
    Image* fill = FillTackle::scr->imgFill.get();
    ASSERT_NE(fill, nullptr);
    Rect bar = Fractions(fill->gameObject(), sprint);
    ASSERT_GT(bar.width, 0.05f);
    // Sample the start of the bar, which is filled at any speed.
    Rgba barColour = sprint.Mean(bar.x + 0.01f, bar.y + bar.height * 0.25f, bar.x + 0.06f, bar.y + bar.height * 0.75f);
    EXPECT_GT(Saturation(barColour), 0.4f) << "the bar's fill is drawn";

    // The flight over the platforms.
    ASSERT_TRUE(StepUntil(
        [] {
            auto* e = EndEnemy::scr.get();
            return e && e->isFlying();
        },
        60.0, &bot));
    StepUntil([] { return false; }, 0.8, &bot);
    Picture flight = Shot("flight");
    EXPECT_GT(flight.Contrast(), 0.1f);
    // The numbers on the platforms: letters where the nearest label in view is drawn.
    TextMesh* nearest = nullptr;
    float nearestZ = 1e9f;
    for (TextMesh* t : TextMesh::All()) {
        if (!t->isActiveAndEnabled() || t->text.empty() || !t->gameObject()->GetComponentInParent<EndPlatte>())
            continue;
        Vec3 v = Camera::main()->WorldToViewportPoint(t->transform()->position());
        if (v.z > 3 && v.z < nearestZ && v.x > 0.1f && v.x < 0.9f && v.y > 0.05f && v.y < 0.8f) {
            nearest = t;
            nearestZ = v.z;
        }
    }
    ASSERT_NE(nearest, nullptr) << "a platform label in view";
    Vec3 at = Camera::main()->WorldToViewportPoint(nearest->transform()->position());
    EXPECT_GT(flight.EdgeDensity(at.x - 0.12f, at.y - 0.04f, at.x + 0.12f, at.y + 0.04f, 0.15f), 0.01f)
        << "the platform's number";

    // The win panel with its button.
    ASSERT_TRUE(StepUntil([] { return GameScript::ShownPanelButton() != nullptr; }, 60.0, &bot));
    StepUntil([] { return false; }, 1.0, &bot);
    Picture win = Shot("win");
    EXPECT_EQ(Values::levelCompleted, std::optional<bool>(true));
    Rect button = Fractions(GameScript::ShownPanelButton(), win);
    ASSERT_GT(button.width, 0.05f);
    Rgba buttonColour = win.Mean(button.x + button.width * 0.1f, button.y + button.height * 0.3f,
                                 button.x + button.width * 0.25f, button.y + button.height * 0.7f);
    EXPECT_GT(Saturation(buttonColour), 0.3f) << "the panel's button";
    EXPECT_GT(win.EdgeDensity(button.x, button.y, button.x + button.width, button.y + button.height, 0.15f), 0.01f)
        << "the button's word";
    EXPECT_GT(win.EdgeDensity(0.1f, 0.55f, 0.9f, 0.75f), 0.003f) << "the panel's title";
}

namespace {
// Every publisher variant's menu and game screen over the running world.
class VariantScreensRenderTest : public GameScenesRenderTest,
                                 public ::testing::WithParamInterface<StandardAssets::Version> {
protected:
    // The variant is chosen after the fixture has put the process back to a fresh start (which
    // would choose the default one again) and before the game starts.
    void SetUp() override {
        GlTestFixture::SetUp();
        if (IsSkipped()) return;
        Config::DesignSettings::version = GetParam();
        StartShippedGame();
    }
};

std::string VariantName(const ::testing::TestParamInfo<StandardAssets::Version>& info) {
    static const char* names[] = {"drovik", "selmar", "quinto", "pavrel"};
    // Indexed by the enum's numeric value, so the list must follow the enum's order, and a new
    // variant needs an entry here before it joins the instantiation below. GoogleTest also
    // requires the names to be unique.
    return names[static_cast<int>(info.param)];
}
}  // namespace

TEST_P(VariantScreensRenderTest, MenuAndGameScreenAreDrawnWithTheirWords) {
    Autopilot bot(1);
    // Unlike the level-one test, the bot is active from the start, so it can get past the loading
    // scene without a picture being taken there.
    ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().buildIndex() == 1; }, 30.0, &bot));
    StepUntil([] { return false; }, 1.5);
    Picture menu = Capture();
    EXPECT_GT(menu.Contrast(), 0.1f);
    EXPECT_GT(menu.EdgeDensity(0.0f, 0.6f, 1.0f, 1.0f, 0.15f), 0.003f) << "words on the menu";
    ASSERT_TRUE(StepUntil([] { return SA::Hide::isGame; }, 10.0, &bot));
    // Two seconds of play put the game screen over a moving world before the capture.
    StepUntil([] { return false; }, 2.0, &bot);
    Picture game = Capture();
    EXPECT_GT(game.Contrast(), 0.1f);
    EXPECT_GT(game.EdgeDensity(0.0f, 0.75f, 1.0f, 1.0f, 0.15f), 0.003f) << "the game screen's top row";
    EXPECT_GT(ShareWhere(game, IsRoad, 0.2f, 0.0f, 0.8f, 0.5f), 0.2f) << "the world under the interface";
}

INSTANTIATE_TEST_SUITE_P(Variants, VariantScreensRenderTest,
                         ::testing::Values(StandardAssets::Version::drovik, StandardAssets::Version::selmar,
                                           StandardAssets::Version::quinto, StandardAssets::Version::pavrel),
                         VariantName);
#endif
