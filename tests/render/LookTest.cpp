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
#include "engine/core/Component.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "game/environment/CloudScript.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/GameScript.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"
#include "game/track/BuildingScript.h"
#include "game/track/EndEnemy.h"
#include "game/track/EndPlatte.h"
#include "game/track/EndWall.h"
#include "game/track/MineScript.h"
#include "game/track/MulScript.h"
#include "game/track/SpikeScript.h"
#include "game/ui_kit/HudPiece.h"
#include "tests/render/GlTestFixture.h"

using engine::Bounds;
using engine::Camera;
using engine::Canvas;
using engine::CanvasGroup;
using engine::Component;
using engine::FindObjectsOfType;
using engine::GameObject;
using engine::Image;
using engine::MeshRenderer;
using engine::Rect;
using engine::RectTransform;
using engine::Rgba;
using engine::Rigidbody;
using engine::SceneManager;
using engine::Text;
using engine::TextMesh;
using engine::Transform;
using engine::Vec3;

namespace {
using ui_kit::HudPiece;

// The limits a phase must keep.
constexpr float kMaxAmbientCover = 0.10f;
constexpr float kMinVisibleShare = 0.10f;  // of the projected box, where the object's own pixels show
constexpr float kMinContrast = 3.0f;
// The finale's glass: the panes and their shards together, share of the frame.
constexpr float kMaxGlassCover = 0.05f;
// World labels shorter than this on screen (pixels) are too small to read and are not counted.
constexpr float kMinLabelHeight = 14.0f;
// A label covers a hazard when it hides more than this share of the hazard's own pixels.
constexpr float kMaxHazardUnderLabel = 0.1f;
// The character and the hazards against what lies behind them: a pixel stands out when its
// luminance contrast with the pixel behind it is at least 3 : 1 or their colours lie clearly
// apart; at least this share of the object's pixels must.
constexpr double kStandOutContrast = 3.0, kStandOutDistance = 0.3;
constexpr float kMinStandOut = 0.5f;
// Of the end enemy as it would show with nothing before it, at least this much must show.
constexpr float kMinEnemyUnhidden = 0.5f;
// The next gate pair or building ahead: looked for this far beyond the character's front edge,
// and at least this share of what would show of it without the character must show with it.
// The run phases are measured when one is coming up at kAheadSoon or nearer: a second and a
// half before the character reaches it, when the player picks a side.
constexpr float kAheadNear = 10.0f, kAheadSoon = 16.0f, kAheadFar = 40.0f;
constexpr float kMinAheadShown = 0.9f;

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
    float ambient = 0;                                 // share of the frame where ring clouds are what one sees
    float glass = 0;                                   // share of the frame where the finale's glass shows
    float enemyUnhidden = -1;                          // of the enemy's own pixels, the share nothing covers
    float character = -1, enemy = -1;                  // visible share of the projected box; -1 not asked
    float characterOnScreen = -1, enemyOnScreen = -1;  // share of the box inside the frame
    float ahead = -1, aheadOnScreen = -1;              // the next pair or building: share the character leaves showing
    std::string aheadDetail;
    int hudCollisions = 0;
    std::string hudDetail;
    float characterStandOut = -1, hazardStandOut = -1;  // share of the pixels that stand out
    std::string hazardDetail;
    int labelOverlaps = 0;  // pairs of world labels drawn over one another
    std::string labelDetail;
    int labelsOverHazards = 0;  // world labels drawn over a hazard the player steers round
    std::string overHazardDetail;
    int textUnderPanels = 0;  // world texts drawn under an end panel's plate
    std::string underDetail;
    float minContrast = 99;
    std::string contrastDetail;
};

// A level played on one screen shape.
struct LookCase {
    int level;
    int width, height;
};

class LookTest : public GlTestFixture, public ::testing::WithParamInterface<LookCase> {
protected:
    LookTest() {
        frameWidth = GetParam().width;
        frameHeight = GetParam().height;
    }
    static int Level() { return GetParam().level; }
    // "L4" on the 720 x 1280 screen, "L4@720x1560" on the others.
    static std::string Name() {
        std::string n = "L" + std::to_string(Level());
        if (GetParam().width != 720 || GetParam().height != 1280)
            n += "@" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
        return n;
    }

    void SetUp() override {
        GlTestFixture::SetUp();
        if (IsSkipped()) return;
        Values::privacyPolicyAccepted = true;
        StartShippedGame();
        Step();
        Values::currentLevel = Level() - 1;
    }

    void Wait(double seconds, Autopilot* bot) {
        StepUntil([] { return false; }, seconds, bot);
    }
    // Runs on until a pair or a building is coming up soon (or the time is over).
    void WaitForAhead(double seconds, Autopilot* bot) {
        StepUntil([] { return NextAhead().distance <= kAheadSoon; }, seconds, bot);
    }

    // A picture with some components (renderers, labels, canvases) switched off for one frame's
    // drawing.
    Picture Without(const std::vector<Component*>& cs) {
        std::vector<Component*> off;
        for (Component* c : cs)
            if (c->enabled()) {
                c->SetEnabled(false);
                off.push_back(c);
            }
        Picture p = Capture();
        for (Component* c : off) c->SetEnabled(true);
        return p;
    }
    Picture Without(const std::vector<MeshRenderer*>& rs) {
        return Without(std::vector<Component*>(rs.begin(), rs.end()));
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

    // The nearest gate pair or building still to come, between kAheadNear and kAheadFar beyond
    // the character's front edge along its running direction.
    struct Upcoming {
        std::string name;
        std::vector<MeshRenderer*> renderers;
        float distance = 1e9f;
    };
    static Upcoming NextAhead() {
        Upcoming best;
        PlayerScript* p = PlayerScript::scr.get();
        if (!p || !p->tr) return best;
        Vec3 at = p->tr->position(), forward = p->tr->forward();
        forward.y = 0;
        if (forward.sqrMagnitude() < 1e-4f) return best;
        forward = forward.normalized();
        float front = 0;
        for (MeshRenderer* r : ShownRenderers(p->gameObject())) {
            Bounds b = r->bounds();
            front = std::max(front, Vec3::Dot(b.center - at, forward) + std::fabs(forward.x) * b.extents.x +
                                        std::fabs(forward.z) * b.extents.z);
        }
        auto consider = [&](GameObject* root, const std::string& name) {
            float d = Vec3::Dot(root->transform()->position() - at, forward) - front;
            if (d < kAheadNear || d > kAheadFar || d >= best.distance) return;
            auto rs = ShownRenderers(root);
            if (rs.empty()) return;
            best = {name, rs, d};
        };
        for (MulScript* g : FindObjectsOfType<MulScript>()) {
            if (!g->activ || !g->gameObject()->activeInHierarchy()) continue;
            Transform* parent = g->transform()->parent();
            consider(g->other && parent ? parent->gameObject() : g->gameObject(), "gates");
        }
        for (BuildingScript* b : FindObjectsOfType<BuildingScript>())
            if (!b->broken() && b->gameObject()->activeInHierarchy()) consider(b->gameObject(), "building");
        return best;
    }

    // How much of the next pair or building the character and the heads-up display leave
    // showing: its visible share of its box in the frame, against the same drawn without the
    // character, its counter and the screen canvases.
    void Ahead(const Picture& full, Figures& f) {
        PlayerScript* p = PlayerScript::scr.get();
        Upcoming next = NextAhead();
        if (!p || next.renderers.empty()) return;
        Box b = Project(next.renderers);
        if (b.empty()) return;
        Box inside{std::max(b.x0, 0.f), std::max(b.y0, 0.f), std::min(b.x1, float(full.width)),
                   std::min(b.y1, float(full.height))};
        f.aheadOnScreen = inside.area() / b.area();
        std::vector<Component*> cover;
        for (MeshRenderer* r : ShownRenderers(p->gameObject())) cover.push_back(r);
        for (TextMesh* t : p->gameObject()->GetComponentsInChildren<TextMesh>()) cover.push_back(t);
        for (Canvas* c : FindObjectsOfType<Canvas>()) cover.push_back(c);
        auto both = cover;
        both.insert(both.end(), next.renderers.begin(), next.renderers.end());
        float shown = ChangedShare(full, Without(next.renderers), inside);
        float clear = ChangedShare(Without(cover), Without(both), inside);
        f.ahead = clear > 0.01f ? std::min(1.0f, shown / clear) : 1.0f;
        char d[96];
        std::snprintf(d, sizeof d, "%s %.0f ahead (shows %.2f, %.2f uncovered)", next.name.c_str(), next.distance,
                      shown, clear);
        f.aheadDetail = d;
    }

    // Of the pixels that renderers draw, the share that stands out from what shows there
    // without them; -1 when they draw nothing in the frame.
    float StandOut(const Picture& full, const std::vector<MeshRenderer*>& rs) {
        Box b = Project(rs);
        if (rs.empty() || b.empty()) return -1;
        Picture behind = Without(rs);
        int x0 = std::clamp(int(b.x0), 0, full.width), x1 = std::clamp(int(b.x1), 0, full.width);
        int y0 = std::clamp(int(b.y0), 0, full.height), y1 = std::clamp(int(b.y1), 0, full.height);
        long drawn = 0, clear = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgba p = full.At(x, y), q = behind.At(x, y);
                double d = std::sqrt((p.r - q.r) * (p.r - q.r) + (p.g - q.g) * (p.g - q.g) + (p.b - q.b) * (p.b - q.b));
                if (d < 0.12) continue;  // not the object's own pixel (or one just like the ground)
                ++drawn;
                if (ContrastRatio(Luminance(p), Luminance(q)) >= kStandOutContrast || d >= kStandOutDistance) ++clear;
            }
        return drawn > 200 ? static_cast<float>(clear) / drawn : -1;
    }

    void Hazards(const Picture& full, Figures& f) {
        // The hazards the player steers round next: up to kAheadFar away (farther ones lie
        // under the top band, in the haze).
        PlayerScript* p = PlayerScript::scr.get();
        auto near = [&](Component* c) {
            return p && p->tr && (c->transform()->position() - p->tr->position()).magnitude() <= kAheadFar;
        };
        for (MineScript* m : FindObjectsOfType<MineScript>()) {
            if (!m->gameObject()->activeInHierarchy() || !near(m)) continue;
            float s = StandOut(full, ShownRenderers(m->gameObject()));
            if (s >= 0 && (f.hazardStandOut < 0 || s < f.hazardStandOut)) {
                f.hazardStandOut = s;
                f.hazardDetail = "mine";
            }
        }
        for (SpikeScript* k : FindObjectsOfType<SpikeScript>()) {
            if (!k->gameObject()->activeInHierarchy() || !near(k)) continue;
            float s = StandOut(full, ShownRenderers(k->gameObject()));
            if (s >= 0 && (f.hazardStandOut < 0 || s < f.hazardStandOut)) {
                f.hazardStandOut = s;
                f.hazardDetail = "spikes";
            }
        }
    }

    // The finale's panes and shards as drawn this frame.
    static std::vector<MeshRenderer*> GlassRenderers() {
        std::vector<MeshRenderer*> out;
        for (EndWall* w : FindObjectsOfType<EndWall>()) {
            if (MeshRenderer* pane = w->glass.get(); pane && pane->isVisible()) out.push_back(pane);
            for (MeshRenderer* r : ShownRenderers(w->shards.get())) out.push_back(r);
        }
        return out;
    }

    // How much of the end enemy the character, the glass and every label leave showing: its
    // pixels in the frame against the same drawn without all of those.
    void EnemyUnhidden(const Picture& full, Figures& f) {
        if (!EndEnemy::scr) return;
        auto enemy = ShownRenderers(EndEnemy::scr->gameObject());
        Box b = Project(enemy);
        if (enemy.empty() || b.empty()) return;
        Box inside{std::max(b.x0, 0.f), std::max(b.y0, 0.f), std::min(b.x1, float(full.width)),
                   std::min(b.y1, float(full.height))};
        std::vector<Component*> cover;
        if (PlayerScript* p = PlayerScript::scr.get())
            for (MeshRenderer* r : ShownRenderers(p->gameObject())) cover.push_back(r);
        for (MeshRenderer* r : GlassRenderers()) cover.push_back(r);
        for (TextMesh* t : TextMesh::All()) cover.push_back(t);
        for (Canvas* c : FindObjectsOfType<Canvas>()) cover.push_back(c);
        auto both = cover;
        both.insert(both.end(), enemy.begin(), enemy.end());
        float shown = ChangedShare(full, Without(enemy), inside);
        float clear = ChangedShare(Without(cover), Without(both), inside);
        f.enemyUnhidden = clear > 0.005f ? std::min(1.0f, shown / clear) : 1.0f;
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

    // World labels (gate numbers, portal names, building counters, the health number) that
    // overlap one another on screen. Labels too small to read (the far platforms) do not count.
    void WorldLabels(const Picture& pic, Figures& f) {
        const std::vector<ShownLabel> shown = ReadableLabels(pic);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                // Two faces of one counter are one label.
                if (shown[i].text->transform()->parent() == shown[j].text->transform()->parent()) continue;
                const Rect &a = shown[i].rect, &b = shown[j].rect;
                float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
                float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
                if (w <= 0 || h <= 0) continue;
                // A sliver where two boxes touch is not an overlap one sees.
                if (w * h < 0.08f * std::min(a.width * a.height, b.width * b.height)) continue;
                ++f.labelOverlaps;
                f.labelDetail += "\"" + shown[i].text->text + "\"/\"" + shown[j].text->text + "\" ";
            }
    }

    // The readable world labels now shown (as the label count takes them), with their boxes.
    struct ShownLabel {
        TextMesh* text;
        Rect rect;
    };
    static std::vector<ShownLabel> ReadableLabels(const Picture& pic) {
        std::vector<ShownLabel> shown;
        for (TextMesh* t : TextMesh::All()) {
            Rect r;
            if (!t->isActiveAndEnabled() || t->heldBack || t->text.empty() || t->color.a < 0.3f) continue;
            if (!HudPiece::ProjectWorldText(*t, r) || r.height < kMinLabelHeight) continue;
            if (r.x + r.width < 0 || r.y + r.height < 0 || r.x > pic.width || r.y > pic.height) continue;
            shown.push_back({t, r});
        }
        return shown;
    }

    // World labels drawn over a mine or spikes the player steers round next: of each hazard's
    // own pixels (as they show with no label drawn), the share under a label that is drawn in
    // front of it.
    void LabelsOverHazards(const Picture& pic, Figures& f) {
        PlayerScript* p = PlayerScript::scr.get();
        Camera* cam = Camera::main();
        if (!p || !p->tr || !cam) return;
        struct Hazard {
            const char* name;
            std::vector<MeshRenderer*> renderers;
            float depth;
        };
        std::vector<Hazard> hazards;
        auto consider = [&](Component* c, const char* name) {
            if (!c->gameObject()->activeInHierarchy()) return;
            if ((c->transform()->position() - p->tr->position()).magnitude() > kAheadFar) return;
            auto rs = ShownRenderers(c->gameObject());
            float depth = cam->WorldToScreenPoint(c->transform()->position()).z;
            if (!rs.empty() && depth > 0) hazards.push_back({name, rs, depth});
        };
        for (MineScript* m : FindObjectsOfType<MineScript>()) consider(m, "mine");
        for (SpikeScript* k : FindObjectsOfType<SpikeScript>()) consider(k, "spikes");
        const std::vector<ShownLabel> labels = ReadableLabels(pic);
        if (hazards.empty() || labels.empty()) return;
        std::vector<Component*> texts(TextMesh::All().begin(), TextMesh::All().end());
        std::vector<Component*> all = texts;
        for (const Hazard& h : hazards) all.insert(all.end(), h.renderers.begin(), h.renderers.end());
        const Picture bare = Without(texts), empty = Without(all);
        for (const Hazard& h : hazards) {
            Box b = Project(h.renderers);
            int x0 = std::clamp(int(b.x0), 0, pic.width), x1 = std::clamp(int(b.x1), 0, pic.width);
            int y0 = std::clamp(int(b.y0), 0, pic.height), y1 = std::clamp(int(b.y1), 0, pic.height);
            for (const ShownLabel& l : labels) {
                float labelDepth = cam->WorldToScreenPoint(l.text->transform()->position()).z;
                if (!l.text->alwaysOnTop && labelDepth >= h.depth) continue;  // drawn behind the hazard
                long own = 0, under = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x) {
                        Rgba a = bare.At(x, y), e = empty.At(x, y);
                        if (std::fabs(a.r - e.r) + std::fabs(a.g - e.g) + std::fabs(a.b - e.b) < 0.12f) continue;
                        ++own;
                        const Rect& r = l.rect;
                        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) ++under;
                    }
                if (own < 30 || under <= kMaxHazardUnderLabel * own) continue;
                ++f.labelsOverHazards;
                char d[96];
                std::snprintf(d, sizeof d, "\"%s\" over %s (%.0f %%) ", l.text->text.c_str(), h.name,
                              100.0 * under / own);
                f.overHazardDetail += d;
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
        for (HudPiece* panel : shown) {
            if (panel->role != HudPiece::Role::Panel) continue;
            for (TextMesh* t : TextMesh::All()) {
                Rect r;
                if (!t->isActiveAndEnabled() || t->heldBack || t->text.empty() || t->color.a < 0.05f) continue;
                if (!HudPiece::ProjectWorldText(*t, r) || !r.Overlaps(panel->ScreenRect())) continue;
                ++f.textUnderPanels;
                f.underDetail += "\"" + t->text + "\" ";
            }
        }
    }

    Figures Measure(const std::string& phase, bool character, bool enemy, bool ahead = false) {
        Figures f;
        f.phase = phase;
        Picture full = Capture();
        if (const char* dir = std::getenv("VALTORIS_LOOK_DUMP"); dir && *dir)
            full.SavePng(std::string(dir) + "/" + Name() + "_" + phase + ".png");
        // The README's pictures of the lose panel, a death, fever, a fused monster, the hit and the
        // four themes come from here.
        if (const char* dir = std::getenv("VALTORIS_UPDATE_SCREENSHOTS"); dir && *dir) {
            const struct {
                int level;
                const char* phase;
                const char* file;
            } wanted[] = {{1, "lose", "lose"},         {4, "fever", "fever"},      {4, "smash", "monster"},
                          {4, "death", "death"},       {1, "run", "theme-meadow"}, {4, "run", "theme-desert"},
                          {8, "run", "theme-glacier"}, {12, "run", "theme-dusk"},  {1, "hit", "hit"}};
            for (const auto& w : wanted)
                if (w.level == Level() && frameWidth == 720 && frameHeight == 1280 && phase == w.phase)
                    full.SavePng(std::string(dir) + "/" + w.file + ".png");
        }
        if (CloudScript* ring = CloudScript::scr.get()) {
            auto clouds = ShownRenderers(ring->gameObject());
            if (!clouds.empty())
                f.ambient = ChangedShare(full, Without(clouds), {0, 0, float(full.width), float(full.height)});
        }
        if (auto glass = GlassRenderers(); !glass.empty())
            f.glass = ChangedShare(full, Without(glass), {0, 0, float(full.width), float(full.height)});
        if (enemy) EnemyUnhidden(full, f);
        if (character && PlayerScript::scr)
            Visibility(full, PlayerScript::scr->gameObject(), f.character, f.characterOnScreen);
        if (enemy && EndEnemy::scr) Visibility(full, EndEnemy::scr->gameObject(), f.enemy, f.enemyOnScreen);
        if (ahead) {
            Ahead(full, f);
            if (PlayerScript::scr)
                f.characterStandOut = StandOut(full, ShownRenderers(PlayerScript::scr->gameObject()));
            Hazards(full, f);
        }
        Hud(f);
        WorldLabels(full, f);
        LabelsOverHazards(full, f);
        Contrast(full, f);
        std::printf(
            "look %-12s %-8s stand out %5.2f %5.2f %s ambient %5.1f %%  glass %4.1f %%  character %5s  enemy %5s "
            "unhidden %5.2f  ahead %5s %s  "
            "hud collisions %d %s labels overlap %d %s over hazards %d %s "
            "under panels %d %s contrast %.1f %s\n",
            Name().c_str(), phase.c_str(), f.characterStandOut, f.hazardStandOut, f.hazardDetail.c_str(),
            100 * f.ambient, 100 * f.glass, Share(f.character, f.characterOnScreen).c_str(),
            Share(f.enemy, f.enemyOnScreen).c_str(), f.enemyUnhidden, Share(f.ahead, f.aheadOnScreen).c_str(),
            f.aheadDetail.c_str(), f.hudCollisions, f.hudDetail.c_str(), f.labelOverlaps, f.labelDetail.c_str(),
            f.labelsOverHazards, f.overHazardDetail.c_str(), f.textUnderPanels, f.underDetail.c_str(), f.minContrast,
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

    void Check(const Figures& f, float minCharacterOnScreen = 0.9f) {
        SCOPED_TRACE(Name() + ", " + f.phase);
        EXPECT_LE(f.ambient, kMaxAmbientCover) << "clouds cover the screen";
        EXPECT_LE(f.glass, kMaxGlassCover) << "the finale's glass covers the screen";
        if (f.enemyUnhidden >= 0) EXPECT_GE(f.enemyUnhidden, kMinEnemyUnhidden) << "the end enemy is hidden";
        if (f.character >= 0) {
            EXPECT_GE(f.characterOnScreen, minCharacterOnScreen) << "the character leaves the frame";
            EXPECT_GE(f.character, kMinVisibleShare) << "the character is hidden";
        }
        if (f.enemy >= 0) {
            EXPECT_GE(f.enemyOnScreen, 0.5f) << "the end enemy is out of the frame";
            EXPECT_GE(f.enemy, kMinVisibleShare) << "the end enemy is hidden";
        }
        if (f.ahead >= 0) {
            EXPECT_GE(f.aheadOnScreen, 0.5f) << "the " << f.aheadDetail << " is out of the frame";
            EXPECT_GE(f.ahead, kMinAheadShown) << "the character hides the " << f.aheadDetail;
        }
        EXPECT_EQ(f.hudCollisions, 0) << f.hudDetail;
        if (f.characterStandOut >= 0)
            EXPECT_GE(f.characterStandOut, kMinStandOut) << "the character melts into the ground";
        if (f.hazardStandOut >= 0)
            EXPECT_GE(f.hazardStandOut, kMinStandOut) << "a " << f.hazardDetail << " melts into the road";
        EXPECT_EQ(f.labelOverlaps, 0) << "world labels drawn over one another: " << f.labelDetail;
        EXPECT_EQ(f.labelsOverHazards, 0) << "world labels drawn over a hazard: " << f.overHazardDetail;
        EXPECT_EQ(f.textUnderPanels, 0) << "world text reads through the panel: " << f.underDetail;
        EXPECT_GE(f.minContrast, kMinContrast) << f.contrastDetail;
    }
};
}  // namespace

TEST_P(LookTest, EveryPhaseShowsThePlayClearly) {
    Autopilot bot(1);
    ASSERT_TRUE(
        StepUntil([] { return SceneManager::GetActiveScene().buildIndex() == 1 && PlayerScript::scr; }, 30.0, &bot));
    Wait(1.5, nullptr);
    Check(Measure("menu", true, false));

    ASSERT_TRUE(StepUntil([] { return SA::Hide::isGame; }, 10.0, &bot));
    Wait(3.0, &bot);
    WaitForAhead(4.0, &bot);
    Check(Measure("run", true, false, true));
    // The level progress bar in the top band fills as the run goes on.
    auto progress = [] {
        float shown = -1;
        for (Image* i : FindObjectsOfType<Image>())
            if (i->gameObject()->name == "Fill" && i->isActiveAndEnabled() && i->transform()->parent() &&
                i->transform()->parent()->gameObject()->name.rfind("Progress", 0) == 0)
                shown = i->fillAmount();
        return shown;
    };
    const float early = progress();
    EXPECT_GT(early, 0.0f) << "no level progress bar in the top band";

    auto player = [] { return PlayerScript::scr.get(); };
    auto inView = [](const Component* c, float near, float far) {
        Camera* cam = Camera::main();
        if (!cam || !c->gameObject()->activeInHierarchy()) return false;
        Vec3 v = cam->WorldToViewportPoint(c->transform()->position());
        return v.z > near && v.z < far && v.x > 0.1f && v.x < 0.9f && v.y > 0.1f && v.y < 0.9f;
    };
    // Fever comes once a level, whenever the health first reaches it: it is measured as it comes,
    // in whichever wait below it falls.
    bool feverSeen = false;
    auto stepWatchingFever = [&](const std::function<bool()>& until, double seconds) {
        for (;;) {
            bool feverNow = false;
            const bool done = StepUntil(
                [&] {
                    if (!feverSeen && player() && player()->isFever() && !player()->isTackleMode())
                        return feverNow = true;
                    return until();
                },
                seconds, &bot);
            if (!feverNow) return done;
            feverSeen = true;
            // Fever may come in the middle of a row of buildings, where the fever camera sits close
            // behind the monster; the run in fever is judged once it heads for a gate pair again.
            StepUntil(
                [&] {
                    return !player() || !player()->isFever() ||
                           (player()->buildingList.empty() && NextAhead().name != "building");
                },
                10.0, &bot);
            Wait(0.5, &bot);
            WaitForAhead(3.0, &bot);
            if (player() && player()->isFever() && !player()->isTackleMode())
                Check(Measure("fever", true, false, true));
        }
    };
    bool pair = stepWatchingFever(
        [&] {
            for (auto* g : FindObjectsOfType<MulScript>())
                if (g->activ && inView(g, 8, 30)) return true;
            return player() && player()->isTackleMode();
        },
        90.0);
    if (pair && player() && !player()->isTackleMode()) Check(Measure("pair", true, false, true));

    bool smash = stepWatchingFever(
        [&] { return player() && (!player()->buildingList.empty() || player()->isTackleMode()); }, 90.0);
    if (smash && player() && !player()->isTackleMode()) {
        Wait(0.2, &bot);
        Check(Measure("smash", true, false, true));
    }

    // Fever: where the autopilot has not reached it by itself, the counter is lifted to it.
    if (!feverSeen && player() && !player()->isTackleMode() && !player()->isFever()) player()->SetHealth(100);
    if (!feverSeen &&
        StepUntil([&] { return player() && (player()->isFever() || player()->isTackleMode()); }, 30.0, &bot) &&
        !player()->isTackleMode()) {
        Wait(0.5, &bot);
        WaitForAhead(3.0, &bot);
        if (!player()->isTackleMode()) Check(Measure("fever", true, false, true));
    }

    ASSERT_TRUE(StepUntil([&] { return player() && player()->isTackleMode(); }, 150.0, &bot));
    Wait(0.7, &bot);
    EXPECT_GT(progress(), early) << "the progress bar does not follow the run";
    Check(Measure("sprint", true, true));

    ASSERT_TRUE(StepUntil([] { return EndEnemy::scr && EndEnemy::scr->isFlying(); }, 60.0, &bot));
    // The moment of contact finds the enemy inside the grown monster's body: the impact is
    // judged as the enemy's hip comes out of it.
    StepUntil(
        [&] {
            Rigidbody* hip = EndEnemy::scr ? EndEnemy::scr->hip.get() : nullptr;
            if (!hip || !player()) return true;
            auto rs = ShownRenderers(player()->gameObject());
            if (rs.empty()) return true;
            Bounds body = rs.front()->bounds();
            for (MeshRenderer* r : rs) body.Encapsulate(r->bounds());
            Vec3 d = hip->transform()->position() - body.center;
            return std::fabs(d.x) > body.extents.x || std::fabs(d.y) > body.extents.y ||
                   std::fabs(d.z) > body.extents.z;
        },
        2.0, &bot);
    // The hit is seen from the tackle's side view: the enemy beside the monster, not behind it.
    Check(Measure("hit", true, true));
    Wait(0.8, &bot);
    Check(Measure("flight", false, true));

    if (StepUntil([] { return EndPlatte::platte || GameScript::ShownPanelButton(); }, 60.0, &bot) &&
        EndPlatte::platte) {
        Wait(0.3, &bot);
        Check(Measure("landing", false, true));
    }
    ASSERT_TRUE(StepUntil([] { return GameScript::ShownPanelButton() != nullptr; }, 60.0, &bot));
    // The win panel counts the landed multiplier up from 1 and settles on the platform's own.
    Text* readout = nullptr;
    for (Text* t : FindObjectsOfType<Text>())
        if (t->gameObject()->name == "Multiplier" && t->isActiveAndEnabled()) readout = t;
    std::string landed;
    if (EndPlatte* p = EndPlatte::platte.get(); p && !p->txt.empty() && p->txt.front()) landed = p->txt.front()->text;
    Step();
    Step();
    if (readout && !landed.empty() && landed != "1.1X") EXPECT_NE(readout->text, landed) << "no count-up";
    Wait(0.3, &bot);
    // The README's picture of the panel mid-celebration: the count still running, the burst out.
    if (const char* dir = std::getenv("VALTORIS_UPDATE_SCREENSHOTS");
        dir && *dir && Level() == 12 && frameWidth == 720 && frameHeight == 1280)
        Capture().SavePng(std::string(dir) + "/win-count.png");
    Wait(0.7, &bot);
    if (readout) EXPECT_EQ(readout->text, landed);
    Check(Measure("win", false, false));

    // The same level again, lost on purpose a few seconds in.
    Values::currentLevel = Level() - 1;
    SceneManager::LoadSceneImmediate(1);
    Autopilot again(1);
    ASSERT_TRUE(StepUntil([] { return PlayerScript::scr && GameScript::ShownPanelButton() == nullptr; }, 10.0, &again));
    ASSERT_TRUE(StepUntil([] { return SA::Hide::isGame; }, 10.0, &again));
    Wait(3.0, &again);
    // Grown past fever early in the run: the camera must still show the road ahead over it.
    if (PlayerScript* p = player()) p->SetHealth(150);
    Wait(1.0, &again);
    WaitForAhead(4.0, &again);
    if (player() && !player()->isTackleMode()) Check(Measure("grown", true, false, true));
    if (PlayerScript* p = player()) p->Die();
    // The death plays out before the panel: the character is still to be seen half a second on.
    Wait(0.5, nullptr);
    ASSERT_EQ(GameScript::ShownPanelButton(), nullptr) << "the lose panel came before the death was seen";
    // A grown monster falls toward the camera: part of it may drop below the frame.
    Check(Measure("death", true, false), 0.5f);
    ASSERT_TRUE(StepUntil([] { return GameScript::ShownPanelButton() != nullptr; }, 30.0, nullptr));
    Wait(1.0, nullptr);
    Check(Measure("lose", false, false));
}

// Levels 1, 4, 8 and 12 - one of each environment theme (meadow, desert, glacier, dusk) - on the
// common 9:16 phone, the tall 9:19.5 phone and the 3:4 tablet, where the heads-up bands and the
// panels must still fit.
INSTANTIATE_TEST_SUITE_P(Levels, LookTest,
                         ::testing::Values(LookCase{1, 720, 1280}, LookCase{4, 720, 1280}, LookCase{8, 720, 1280},
                                           LookCase{12, 720, 1280}, LookCase{1, 720, 1560}, LookCase{4, 720, 1560},
                                           LookCase{8, 720, 1560}, LookCase{12, 720, 1560}, LookCase{1, 960, 1280},
                                           LookCase{4, 960, 1280}, LookCase{8, 960, 1280}, LookCase{12, 960, 1280}),
                         [](const ::testing::TestParamInfo<LookCase>& i) {
                             std::string n = "Level" + std::to_string(i.param.level);
                             if (i.param.width != 720 || i.param.height != 1280)
                                 n += "_" + std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                             return n;
                         });
#endif
