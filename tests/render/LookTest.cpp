#if VALTORIS_HAVE_DESKTOP
// What a new player would complain of, measured on the real renderer while the autopilot plays
// a level through all its phases: clouds in the way, the character or the end enemy out of the
// frame or hidden, heads-up pieces on top of each other, words that do not stand out from
// what lies behind them. Measurements, not pixel-exact pictures: each phase's figures are
// printed as one table row and checked against the limits below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "content/GameContent.h"
#include "engine/core/FindObjects.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/environment/CloudScript.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/GameScript.h"
#include "game/shell/SA.h"
#include "game/shell/SettingsFile.h"
#include "game/shell/Values.h"
#include "game/track/EndEnemy.h"
#include "game/track/EndPlatte.h"
#include "game/track/MulScript.h"
#include "game/ui_kit/HudPiece.h"
#include "tests/render/GlTestFixture.h"
#include "tests/support/PlayerScriptAccess.h"

namespace {
using ui_kit::HudPiece;

// The limits a phase must keep.
constexpr float kMaxAmbientCover = 0.10f;
constexpr float kMinVisibleShare = 0.10f;  // of the projected box, where the object's own pixels show
constexpr float kMinContrast = 3.0f;

double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(Rgba c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }
double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, y up
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    float area() const { return empty() ? 0.0f : (x1 - x0) * (y1 - y0); }
};

// Share of pixels of box (clamped to the frame) that differ between two pictures.
float ChangedShare(const Picture& a, const Picture& b, Box box) {
    int x0 = std::clamp(static_cast<int>(box.x0), 0, a.width), x1 = std::clamp(static_cast<int>(box.x1), 0, a.width);
    int y0 = std::clamp(static_cast<int>(box.y0), 0, a.height), y1 = std::clamp(static_cast<int>(box.y1), 0, a.height);
    long n = 0, changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const uint8_t* p = &a.rgba[(static_cast<size_t>(y) * a.width + x) * 4];
            const uint8_t* q = &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ++changed;
        }
    return n ? static_cast<float>(changed) / n : 0.0f;
}

std::vector<MeshRenderer*> ShownRenderers(const GameObject* root) {
    std::vector<MeshRenderer*> out;
    if (!root) return out;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>())
        if (r->isVisible()) out.push_back(r);
    return out;
}

// The screen box of renderers' world bounds, projected by the main camera.
Box Project(const std::vector<MeshRenderer*>& rs) {
    Camera* cam = Camera::main();
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    if (!cam) return {};
    for (MeshRenderer* r : rs) {
        Bounds w = r->bounds();
        for (int i = 0; i < 8; ++i) {
            Vec3 c = w.center + Vec3{(i & 1 ? 1.f : -1.f) * w.extents.x, (i & 2 ? 1.f : -1.f) * w.extents.y,
                                     (i & 4 ? 1.f : -1.f) * w.extents.z};
            Vec3 s = cam->WorldToScreenPoint(c);
            if (s.z <= 0) continue;
            b.x0 = std::min(b.x0, s.x);
            b.x1 = std::max(b.x1, s.x);
            b.y0 = std::min(b.y0, s.y);
            b.y1 = std::max(b.y1, s.y);
        }
    }
    return b.x0 > b.x1 ? Box{} : b;
}

struct Figures {
    std::string phase;
    float ambient = 0;                // share of the frame where ring clouds are what one sees
    float character = -1, enemy = -1;  // visible share of the projected box; -1 not asked
    float characterOnScreen = -1, enemyOnScreen = -1;  // share of the box inside the frame
    int hudCollisions = 0;
    std::string hudDetail;
    float minContrast = 99;
    std::string contrastDetail;
};

class LookTest : public GlTestFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GlTestFixture::SetUp();
        if (IsSkipped()) return;
        std::string err;
        ASSERT_TRUE(SettingsFile::Load(std::string(VALTORIS_SOURCE_DIR) + "/assets", err)) << err;
        Values::privacyPolicyAccepted = true;
        RegisterContent(ContentOptions{});
        SceneManager::LoadSceneImmediate(0);
        Step();
        Values::currentLevel = GetParam() - 1;
    }

    bool StepUntil(const std::function<bool()>& pred, double seconds, Autopilot* bot) {
        double end = Time::unscaledTimeAsDouble + seconds;
        if (bot) engine().SetInputFeed([bot](std::vector<InputEvent>& events) { bot->Think(events); });
        bool held = false;
        while (!held && Time::unscaledTimeAsDouble < end) {
            Step();
            held = pred();
        }
        engine().SetInputFeed(nullptr);
        return held;
    }
    void Wait(double seconds, Autopilot* bot) {
        StepUntil([] { return false; }, seconds, bot);
    }

    // A picture with some renderers switched off for one frame's drawing.
    Picture Without(const std::vector<MeshRenderer*>& rs) {
        for (MeshRenderer* r : rs) r->SetEnabled(false);
        Picture p = Capture();
        for (MeshRenderer* r : rs) r->SetEnabled(true);
        return p;
    }

    // How much of an object one sees (0..1 of its projected box) and how much of the box is
    // inside the frame.
    void Visibility(const Picture& full, const GameObject* root, float& visible, float& onScreen) {
        auto rs = ShownRenderers(root);
        Box b = Project(rs);
        if (rs.empty() || b.empty()) {
            visible = onScreen = 0;
            return;
        }
        Box inside{std::max(b.x0, 0.f), std::max(b.y0, 0.f), std::min(b.x1, float(full.width)),
                   std::min(b.y1, float(full.height))};
        onScreen = inside.area() / b.area();
        visible = ChangedShare(full, Without(rs), inside);
    }

    // Word contrast: the colour of the letters against the pixels right around them.
    void Contrast(const Picture& pic, Figures& f) {
        for (Text* t : FindObjectsOfType<Text>()) {
            if (!t->isActiveAndEnabled() || t->text.empty() || t->color.a < 0.6f) continue;
            if (CanvasGroup::EffectiveAlpha(t->gameObject()) < 0.9f) continue;
            auto* rt = t->gameObject()->GetComponent<RectTransform>();
            if (!rt) continue;
            Rect r = rt->screenRect();
            if (r.height < 16 || r.width < 16) continue;
            int x0 = std::max(0, int(r.x)), x1 = std::min(pic.width - 4, int(r.x + r.width));
            int y0 = std::max(0, int(r.y)), y1 = std::min(pic.height - 4, int(r.y + r.height));
            auto isFill = [&](int x, int y) { return Near(pic.At(x, y), t->color, 0.1f); };
            std::vector<double> rim;
            long fill = 0;
            for (int y = std::max(y0, 4); y < y1; ++y)
                for (int x = std::max(x0, 4); x < x1; ++x) {
                    if (!isFill(x, y)) continue;
                    ++fill;
                    const int d[4][2] = {{3, 0}, {-3, 0}, {0, 3}, {0, -3}};
                    for (auto& o : d)
                        if (!isFill(x + o[0], y + o[1])) rim.push_back(Luminance(pic.At(x + o[0], y + o[1])));
                }
            if (fill < 40 || rim.size() < 20) continue;  // not drawn in its colour (animating)
            std::nth_element(rim.begin(), rim.begin() + rim.size() / 2, rim.end());
            double c = ContrastRatio(Luminance(t->color), rim[rim.size() / 2]);
            if (c < f.minContrast) {
                f.minContrast = static_cast<float>(c);
                f.contrastDetail = t->gameObject()->name + " \"" + t->text + "\"";
            }
        }
    }

    void Hud(Figures& f) {
        auto shown = HudPiece::AllShown();
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                if (HudPiece::MayOverlap(*shown[i], *shown[j])) continue;
                if (!shown[i]->ScreenRect().Overlaps(shown[j]->ScreenRect())) continue;
                ++f.hudCollisions;
                f.hudDetail += shown[i]->gameObject()->name + "/" + shown[j]->gameObject()->name + " ";
            }
    }

    Figures Measure(const std::string& phase, bool character, bool enemy) {
        Figures f;
        f.phase = phase;
        Picture full = Capture();
        if (const char* dir = std::getenv("VALTORIS_LOOK_DUMP"); dir && *dir)
            full.SavePng(std::string(dir) + "/L" + std::to_string(GetParam()) + "_" + phase + ".png");
        // The README's pictures of the lose panel, fever and a fused monster come from here.
        if (const char* dir = std::getenv("VALTORIS_UPDATE_SCREENSHOTS"); dir && *dir) {
            const struct {
                int level;
                const char* phase;
                const char* file;
            } wanted[] = {{1, "lose", "lose"}, {4, "fever", "fever"}, {4, "smash", "monster"}};
            for (const auto& w : wanted)
                if (w.level == GetParam() && phase == w.phase) full.SavePng(std::string(dir) + "/" + w.file + ".png");
        }
        if (CloudScript* ring = CloudScript::scr.get()) {
            auto clouds = ShownRenderers(ring->gameObject());
            if (!clouds.empty()) f.ambient = ChangedShare(full, Without(clouds), {0, 0, float(full.width), float(full.height)});
        }
        if (character && PlayerScript::scr) Visibility(full, PlayerScript::scr->gameObject(), f.character, f.characterOnScreen);
        if (enemy && EndEnemy::scr) Visibility(full, EndEnemy::scr->gameObject(), f.enemy, f.enemyOnScreen);
        Hud(f);
        Contrast(full, f);
        std::printf("look L%-2d %-8s ambient %5.1f %%  character %5s  enemy %5s  hud collisions %d %s contrast %.1f %s\n",
                    GetParam(), phase.c_str(), 100 * f.ambient, Share(f.character, f.characterOnScreen).c_str(),
                    Share(f.enemy, f.enemyOnScreen).c_str(), f.hudCollisions, f.hudDetail.c_str(), f.minContrast,
                    f.contrastDetail.c_str());
        std::fflush(stdout);
        return f;
    }
    static std::string Share(float visible, float onScreen) {
        if (visible < 0) return "-";
        char b[32];
        std::snprintf(b, sizeof b, "%.2f/%.2f", visible, onScreen);
        return b;
    }

    void Check(const Figures& f) {
        SCOPED_TRACE("level " + std::to_string(GetParam()) + ", " + f.phase);
        EXPECT_LE(f.ambient, kMaxAmbientCover) << "clouds cover the screen";
        if (f.character >= 0) {
            EXPECT_GE(f.characterOnScreen, 0.9f) << "the character leaves the frame";
            EXPECT_GE(f.character, kMinVisibleShare) << "the character is hidden";
        }
        if (f.enemy >= 0) {
            EXPECT_GE(f.enemyOnScreen, 0.5f) << "the end enemy is out of the frame";
            EXPECT_GE(f.enemy, kMinVisibleShare) << "the end enemy is hidden";
        }
        EXPECT_EQ(f.hudCollisions, 0) << f.hudDetail;
        EXPECT_GE(f.minContrast, kMinContrast) << f.contrastDetail;
    }
};
}  // namespace

TEST_P(LookTest, EveryPhaseShowsThePlayClearly) {
    Autopilot bot(1);
    ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().buildIndex() == 1 && PlayerScript::scr; }, 30.0,
                          &bot));
    Wait(1.5, nullptr);
    Check(Measure("menu", true, false));

    ASSERT_TRUE(StepUntil([] { return SA::Hide::isGame; }, 10.0, &bot));
    Wait(3.0, &bot);
    Check(Measure("run", true, false));

    auto player = [] { return PlayerScript::scr.get(); };
    auto inView = [](const Component* c, float near, float far) {
        Camera* cam = Camera::main();
        if (!cam || !c->gameObject()->activeInHierarchy()) return false;
        Vec3 v = cam->WorldToViewportPoint(c->transform()->position());
        return v.z > near && v.z < far && v.x > 0.1f && v.x < 0.9f && v.y > 0.1f && v.y < 0.9f;
    };
    bool pair = StepUntil(
        [&] {
            for (auto* g : FindObjectsOfType<MulScript>())
                if (g->activ && inView(g, 8, 30)) return true;
            return player() && player()->isTackleMode();
        },
        90.0, &bot);
    if (pair && player() && !player()->isTackleMode()) Check(Measure("pair", true, false));

    bool smash = StepUntil([&] { return player() && (!player()->buildingList.empty() || player()->isTackleMode()); }, 90.0, &bot);
    if (smash && player() && !player()->isTackleMode()) {
        Wait(0.2, &bot);
        Check(Measure("smash", true, false));
    }

    // Fever: where the autopilot does not reach it by itself, the counter is lifted to it.
    if (player() && !player()->isTackleMode() && !PlayerScriptAccess::fever(*player())) player()->SetHealth(100);
    if (StepUntil([&] { return player() && (PlayerScriptAccess::fever(*player()) || player()->isTackleMode()); }, 30.0, &bot) &&
        !player()->isTackleMode()) {
        Wait(0.5, &bot);
        Check(Measure("fever", true, false));
    }

    ASSERT_TRUE(StepUntil([&] { return player() && player()->isTackleMode(); }, 150.0, &bot));
    Wait(0.7, &bot);
    Check(Measure("sprint", true, true));

    ASSERT_TRUE(StepUntil([] { return EndEnemy::scr && EndEnemy::scr->isFlying(); }, 60.0, &bot));
    Wait(0.8, &bot);
    Check(Measure("flight", false, true));

    if (StepUntil([] { return EndPlatte::platte || GameScript::ShownPanelButton(); }, 60.0, &bot) &&
        EndPlatte::platte) {
        Wait(0.3, &bot);
        Check(Measure("landing", false, true));
    }
    ASSERT_TRUE(StepUntil([] { return GameScript::ShownPanelButton() != nullptr; }, 60.0, &bot));
    Wait(1.0, &bot);
    Check(Measure("win", false, false));

    // The same level again, lost on purpose a few seconds in.
    Values::currentLevel = GetParam() - 1;
    SceneManager::LoadSceneImmediate(1);
    Autopilot again(1);
    ASSERT_TRUE(StepUntil([] { return PlayerScript::scr && GameScript::ShownPanelButton() == nullptr; }, 10.0, &again));
    ASSERT_TRUE(StepUntil([] { return SA::Hide::isGame; }, 10.0, &again));
    Wait(3.0, &again);
    if (PlayerScript* p = player()) p->Die();
    ASSERT_TRUE(StepUntil([] { return GameScript::ShownPanelButton() != nullptr; }, 30.0, nullptr));
    Wait(1.0, nullptr);
    Check(Measure("lose", false, false));
}

INSTANTIATE_TEST_SUITE_P(Levels, LookTest, ::testing::Values(1, 4, 8, 12),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });
#endif
