// What the interface keeps from one frame or scene to the next, on the real scenes: the icon
// pictures, painted only when something reads them and then exactly as drawn, and forgotten by
// the process reset; the fit of every root canvas, made again whenever the screen, the scaler,
// the canvas' rectangle or its Transform changes; the canvases' drawing order.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/gameplay/GameManager.h"
#include "game/shell/StandardAssets.h"
#include "game/shell/Values.h"
#include "game/ui_kit/IconArt.h"
#include "game/ui_kit/Resources.h"
#include "tests/support/SceneFixture.h"

using engine::Canvas;
using engine::CanvasScaler;
using engine::RectTransform;
using engine::Screen;
using engine::Sprite;
using engine::Vec2;
using engine::Vec3;
using StandardAssets::UIIcon;
using ui_kit::IconArt;

namespace {
// StartGame brings up the real scenes, after which each test changes one kind of input and checks
// that the kept result follows: icon pixels, canvas fit or drawing order.
class UiCachesScenario : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Values::privacyPolicyAccepted = true;
    }
    /// The loading scene and then the game scene, as the game starts them.
    void StartGame() {
        RegisterContent(ContentOptions{});
        SceneManager::LoadSceneImmediate(0);
        for (int i = 0; i < 600 && !(SceneManager::GetActiveScene().buildIndex() == 1 && GameManager::scr); ++i) Step();
        // The loop gives up after 600 frames, so arrival is checked separately. ASSERT macros
        // return without a value, which is why this helper must stay void.
        ASSERT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
        ASSERT_NE(ui_kit::Resources::scr.get(), nullptr);
        Step(30);
    }
};

/// The root screen-space canvases with a scaler: the shell's screens.
std::vector<Canvas*> ScaledRoots() {
    // Keeps the drawing order, so the front element is the lowest screen. World-space canvases are
    // left out because FitProblem measures against the screen, and those without a scaler because
    // it dereferences one.
    std::vector<Canvas*> v;
    for (Canvas* c : Canvas::RootCanvasesInOrder())
        if (c->renderMode != Canvas::RenderMode::WorldSpace && c->gameObject()->GetComponent<CanvasScaler>())
            v.push_back(c);
    return v;
}

/// Empty when the canvas covers the screen as its scaler asks; else what is off.
std::string FitProblem(Canvas* c) {
    // With scale s, a fitted canvas measures screen / s in its own units, sits at the screen's
    // centre and has local scale s. On 1600x1200 with s = 2 that is 800x600 at (800, 600), scaled
    // by 2. The canvas must have a scaler.
    auto* scaler = c->gameObject()->GetComponent<CanvasScaler>();
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    float s = scaler->ComputeScaleFactor(w, h);
    RectTransform* rt = c->rectTransform();
    Vec2 size = rt->size();
    Vec3 at = c->transform()->position(), scale = c->transform()->localScale();
    // The tolerance is a thousandth of the expected value but at least 0.001: an expected 1000 may
    // be off by 1, an expected 0.5 by 0.001.
    auto near = [](float a, float b) { return std::abs(a - b) <= 1e-3f * std::max(1.0f, std::abs(b)); };
    if (!near(size.x, w / s) || !near(size.y, h / s))
        return c->gameObject()->name + " is " + std::to_string(size.x) + "x" + std::to_string(size.y);
    if (!near(at.x, w * 0.5f) || !near(at.y, h * 0.5f))
        return c->gameObject()->name + " sits at " + std::to_string(at.x) + "," + std::to_string(at.y);
    if (!near(scale.x, s) || !near(scale.y, s)) return c->gameObject()->name + " scales " + std::to_string(scale.x);
    return "";
}

// The slot is a pointer to member, so one table of ten icons serves all three sets through
// `set.icons->*s.slot`.
struct IconSlot {
    UIIcon icon;
    std::shared_ptr<Sprite> ui_kit::Resources::Icons::*slot;
};
const IconSlot kSlots[] = {
    {UIIcon::Ad, &ui_kit::Resources::Icons::ad},         {UIIcon::Shop, &ui_kit::Resources::Icons::shop},
    {UIIcon::Lock, &ui_kit::Resources::Icons::lock},     {UIIcon::Settings, &ui_kit::Resources::Icons::settings},
    {UIIcon::Haptic, &ui_kit::Resources::Icons::haptic}, {UIIcon::Sound, &ui_kit::Resources::Icons::sound},
    {UIIcon::Back, &ui_kit::Resources::Icons::back},     {UIIcon::Restart, &ui_kit::Resources::Icons::restart},
    {UIIcon::Alert, &ui_kit::Resources::Icons::alert},   {UIIcon::x, &ui_kit::Resources::Icons::x},
};
}  // namespace

TEST_F(UiCachesScenario, IconsArePaintedWhenFirstReadExactlyAsDrawnAndTheResetForgetsThem) {
    StartGame();
    ui_kit::Resources* r = ui_kit::Resources::scr.get();
    // Pairs a set with the style it must have been drawn in, so its pixels can be compared with a
    // fresh drawing in that style.
    struct Set {
        const ui_kit::Resources::Icons* icons;
        IconArt::Style style;
    };
    const Set sets[] = {
        {&r->drovik, IconArt::Style::Solid}, {&r->selmar, IconArt::Style::Bold}, {&r->quinto, IconArt::Style::Line}};
    const auto hand = IconArt::Hand();
    ASSERT_TRUE(hand && hand->texture);
    EXPECT_FALSE(hand->texture->painted()) << "a headless run shows no hand";
    // Holding the old sprites keeps their memory in use. A new sprite then cannot get the same
    // address, which would make the inequality checks after the reset meaningless.
    const std::shared_ptr<Sprite> oldAd = r->selmar.ad;
    for (const Set& set : sets)
        for (const IconSlot& s : kSlots) {
            const std::shared_ptr<Sprite>& sprite = set.icons->*s.slot;
            ASSERT_TRUE(sprite && sprite->texture) << static_cast<int>(s.icon);
            SCOPED_TRACE(sprite->name);
            // This has to come before rgba() below: reading the pixels is what paints the texture,
            // as the last check in the loop confirms.
            EXPECT_FALSE(sprite->texture->painted()) << "a headless run shows no icon";
            EXPECT_EQ(sprite->texture->width(), 64);
            EXPECT_TRUE(sprite->texture->rgba() == IconArt::Draw(s.icon, set.style)->rgba());
            EXPECT_TRUE(sprite->texture->painted());
        }

    ResetGameProcessState();
    // Bold is the style of the selmar set that oldAd came from, so old and new are the same icon
    // in the same style and differ only by the reset.
    const auto& fresh = IconArt::Set(IconArt::Style::Bold);
    ASSERT_TRUE(fresh.ad && fresh.ad->texture);
    EXPECT_NE(fresh.ad, oldAd) << "the reset forgot the sets";
    EXPECT_FALSE(fresh.ad->texture->painted());
    EXPECT_NE(IconArt::Hand(), hand);
}

TEST_F(UiCachesScenario, EveryRootCanvasRefitsWhenTheScreenTheScalerItsRectOrItsTransformChanges) {
    StartGame();
    const std::vector<Canvas*> roots = ScaledRoots();
    // Guards against an empty list, with which the loops below would pass without checking
    // anything.
    ASSERT_GE(roots.size(), 3u) << "the shell's screens";
    for (Canvas* c : roots) EXPECT_EQ(FitProblem(c), "");
    Canvas* first = roots.front();
    CanvasScaler* scaler = first->gameObject()->GetComponent<CanvasScaler>();
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes add up and are never undone, so their order counts: from the second on, each
    // runs on the 1600x1200 screen, and the scaler switched off must be switched on again before
    // the later rows.
    const Change changes[] = {
        {"a taller screen", [this] { SetScreen(1080, 2340); }},
        {"a wider screen", [this] { SetScreen(1600, 1200); }},
        {"the scaler's reference",
         [scaler] {
             scaler->referenceResolution = {1080, 1920};
         }},
        {"the scaler's match", [scaler] { scaler->matchWidthOrHeight = 1.0f; }},
        {"the scaler switched off", [scaler] { scaler->SetEnabled(false); }},
        {"the scaler switched on", [scaler] { scaler->SetEnabled(true); }},
        {"the canvas' own size",
         [first] {
             // The canvas sets its own rectangle, so after a frame the fit must have replaced this
             // 10x10. The pivot, position and scale written in the rows below are put to the same
             // test.
             first->rectTransform()->SetSizeDelta({10, 10});
         }},
        {"the canvas' pivot",
         [first] {
             first->rectTransform()->SetPivot({0, 1});
         }},
        {"the canvas moved",
         [first] {
             first->transform()->SetPosition({5, 7, 0});
         }},
        {"the canvas scaled",
         [first] {
             first->transform()->SetLocalScale({2, 2, 2});
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        Step();
        // All roots are checked after each change, including those that touch only the first
        // canvas: the others must keep their fit.
        for (Canvas* c : roots) {
            if (c == first && !scaler->enabled()) continue;  // a canvas without its scaler fits at 1
            EXPECT_EQ(FitProblem(c), "");
        }
    }
}

TEST_F(UiCachesScenario, TheDrawingOrderFollowsSortingOrdersAndActivity) {
    StartGame();
    // Equal sorting orders count as sorted, and so does a list of one or none.
    auto isSorted = [] {
        const auto& order = Canvas::RootCanvasesInOrder();
        for (size_t i = 1; i < order.size(); ++i)
            if (order[i - 1]->sortingOrder > order[i]->sortingOrder) return false;
        return true;
    };
    auto listed = [](Canvas* c) {
        const auto& order = Canvas::RootCanvasesInOrder();
        return std::find(order.begin(), order.end(), c) != order.end();
    };
    ASSERT_TRUE(isSorted());
    Canvas* bottom = Canvas::RootCanvasesInOrder().front();
    // Writes the plain field, 1048576, with no Step afterwards: the very next call must already
    // return the new order.
    bottom->sortingOrder = 1 << 20;
    EXPECT_EQ(Canvas::RootCanvasesInOrder().back(), bottom) << "raised to the top";
    EXPECT_TRUE(isSorted());
    // Two separate ways out of the list are tried in turn, the inactive object and then the
    // disabled component. The canvas must return each time, and at the end still on top, since its
    // sorting order was kept.
    bottom->gameObject()->SetActive(false);
    EXPECT_FALSE(listed(bottom));
    bottom->gameObject()->SetActive(true);
    EXPECT_TRUE(listed(bottom));
    bottom->SetEnabled(false);
    EXPECT_FALSE(listed(bottom));
    bottom->SetEnabled(true);
    EXPECT_EQ(Canvas::RootCanvasesInOrder().back(), bottom);
}
