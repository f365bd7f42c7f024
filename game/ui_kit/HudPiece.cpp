#include "HudPiece.h"

#include <algorithm>
#include <cmath>

#include "LabelsKeepClear.h"
#include "engine/core/Application.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

using engine::Application;
using engine::Camera;
using engine::CanvasGroup;
using engine::GameObject;
using engine::Graphic;
using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::Text;
using engine::TextMesh;
using engine::Transform;
using engine::Vec3;
namespace Mathf = engine::Mathf;
using engine::Vec2;

namespace ui_kit {

// The screen rectangle of a world text block: its corners projected by the main camera.
bool HudPiece::ProjectWorldText(const TextMesh& tm, Rect& out) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Transform* t = tm.transform();
    Vec3 centre = t->position();
    Vec3 right, up;
    // Billboard text is measured along the camera's axes instead of its own rotation.
    if (tm.billboard) {
        right = cam->transform()->right();
        up = cam->transform()->up();
    } else {
        right = t->right();
        up = t->up();
    }
    Vec3 scale = t->lossyScale();
    float hw = 0.5f * tm.Width() * std::fabs(scale.x), hh = 0.5f * tm.Height() * std::fabs(scale.y);
    // The bounds start inside out, so the first projected corner replaces all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2) {
            Vec3 s = cam->WorldToScreenPoint(centre + right * (hw * sx) + up * (hh * sy));
            // One corner at or before the near plane rejects the whole block, as its projection
            // would give no usable rectangle. The caller's out is then left unchanged.
            if (s.z <= cam->nearClipPlane) return false;
            x0 = std::min(x0, s.x);
            x1 = std::max(x1, s.x);
            y0 = std::min(y0, s.y);
            y1 = std::max(y1, s.y);
        }
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

namespace {
bool ProjectText(const TextMesh& tm, Rect& out) { return HudPiece::ProjectWorldText(tm, out); }

bool IsWorld(const HudPiece& p) { return p.role == HudPiece::Role::Follower || p.role == HudPiece::Role::Label; }

// Walks up from the child itself, so an object counts as inside itself.
bool Inside(const GameObject* child, const GameObject* parent) {
    for (const Transform* t = child->transform(); t; t = t->parent())
        if (t->gameObject() == parent) return true;
    return false;
}
}  // namespace

HudPiece* HudPiece::Tag(GameObject* obj, Role role) {
    if (!obj) return nullptr;
    HudPiece* p = obj->GetComponent<HudPiece>();
    // Tagging an object again reuses its component and only changes the role.
    if (!p) p = obj->AddComponent<HudPiece>();
    p->role = role;
    return p;
}

bool HudPiece::Shown() const {
    const GameObject* go = gameObject();
    if (!isActiveAndEnabled() || !go->activeInHierarchy()) return false;
    if (IsWorld(*this)) {
        const TextMesh* tm = go->GetComponent<TextMesh>();
        Rect r;
        if (!tm || !tm->isActiveAndEnabled() || tm->heldBack || tm->text.empty() || tm->color.a < 0.05f) return false;
        if (!ProjectText(*tm, r)) return false;
        return r.x + r.width > 0 && r.x < Screen::width && r.y + r.height > 0 && r.y < Screen::height;
    }
    if (CanvasGroup::EffectiveAlpha(go) < 0.05f) return false;
    // A holder is shown when something drawn inside it is.
    for (const Graphic* g : go->GetComponentsInChildren<Graphic>()) {
        if (!g->isActiveAndEnabled() || g->color.a < 0.05f) continue;
        if (const Text* t = dynamic_cast<const Text*>(g); t && t->text.empty()) continue;
        if (CanvasGroup::EffectiveAlpha(g->gameObject()) < 0.05f) continue;
        return true;
    }
    return false;
}

Rect HudPiece::ScreenRect() const {
    if (IsWorld(*this)) {
        Rect r;
        if (const TextMesh* tm = gameObject()->GetComponent<TextMesh>(); tm && ProjectText(*tm, r)) return r;
        // An empty rectangle stands for text that cannot be projected; LateUpdate gives up on a
        // height of zero.
        return {};
    }
    if (const RectTransform* rt = gameObject()->GetComponent<RectTransform>()) return rt->screenRect();
    return {};
}

std::vector<HudPiece*>& HudPiece::Enabled() {
    // A function-local static exists from its first use, whichever piece is enabled first. The
    // pointers are not owned, so OnDisable has to remove each one before its piece goes away.
    static std::vector<HudPiece*> pieces;
    return pieces;
}

void HudPiece::OnEnable() { Enabled().push_back(this); }

void HudPiece::OnDisable() {
    auto& pieces = Enabled();
    pieces.erase(std::remove(pieces.begin(), pieces.end(), this), pieces.end());
}

std::vector<HudPiece*> HudPiece::AllShown() {
    std::vector<HudPiece*> out;
    for (HudPiece* p : Enabled())
        if (p->isActiveAndEnabled() && p->Shown()) out.push_back(p);
    return out;
}

// The answer does not depend on the order of a and b; each mixed rule is tested both ways round.
bool HudPiece::MayOverlap(const HudPiece& a, const HudPiece& b) {
    if (a.role == Role::Label && b.role == Role::Label) return true;
    // Labels fixed on things in the world pass behind the top band as the world itself does.
    if ((a.role == Role::Label && b.role == Role::TopBand) || (b.role == Role::Label && a.role == Role::TopBand))
        return true;
    // An end panel is drawn over the world and its labels.
    if ((IsWorld(a) && b.role == Role::Panel) || (IsWorld(b) && a.role == Role::Panel)) return true;
    return Inside(a.gameObject(), b.gameObject()) || Inside(b.gameObject(), a.gameObject());
}

void HudPiece::Start() {
    restLocal_ = transform()->localPosition();
    haveRest_ = true;
    // Only a follower moves itself; the other pieces are only looked at by the others.
    RestLateUpdate(role != Role::Follower);
}

void HudPiece::LateUpdate() {
    // Moving a counter clear of the others only matters to a drawn frame.
    if (role != Role::Follower || !haveRest_ || Application::isBatchMode) return;
    Transform* t = transform();
    t->SetLocalPosition(restLocal_);
    Camera* cam = Camera::main();
    if (!cam || !Shown()) return;
    Rect me = ScreenRect();
    if (me.height <= 0) return;
    // World units per screen pixel at the text's depth.
    float depth = cam->WorldToScreenPoint(t->position()).z;
    float perPixel = 2.0f * depth * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad) / std::max(1, Screen::height);
    // The screen's own pieces push the counter up or down clear of them: those in the upper half
    // down, the rest up. Returns the push, in pixels, for the counter moved by `at`.
    const std::vector<HudPiece*> shown = AllShown();
    auto box = [&](Vec2 at) {
        return Rect{me.x + at.x - margin, me.y + at.y - margin, me.width + 2 * margin, me.height + 2 * margin};
    };
    auto pushed = [&](Vec2 at) {
        float shift = 0.0f;  // pixels, up positive
        for (int pass = 0; pass < 2; ++pass)
            for (HudPiece* other : shown) {
                if (other == this || other->role == Role::Follower || other->role == Role::Panel) continue;
                Rect o = other->ScreenRect();
                if (!box({at.x, at.y + shift}).Overlaps(o)) continue;
                if (o.y + 0.5f * o.height > 0.5f * Screen::height)
                    shift = o.y - margin - (me.y + at.y + me.height);
                else
                    shift = o.y + o.height + margin - (me.y + at.y);
            }
        return Vec2{at.x, at.y + shift};
    };
    // The counter is drawn over everything, so it must not stand on a mine or spike row ahead:
    // it tries the shortest steps off each one it would hide (and off the next from there), each
    // then pushed clear of the screen's pieces, and takes the shortest that hides nothing. The
    // way taken last frame counts a little shorter, so it does not flick from side to side as a
    // mine passes under it.
    const std::vector<LabelsKeepClear::Shown> hazards = LabelsKeepClear::AllShown();
    auto hidden = [&](Vec2 at) {
        int n = 0;
        for (const LabelsKeepClear::Shown& h : hazards) n += box(at).Overlaps(h.rect) ? 1 : 0;
        return n;
    };
    struct Try {
        Vec2 at;
        int way;
    };
    std::vector<Try> tries{{{0, 0}, -1}};
    for (size_t i = 0; i < tries.size() && tries.size() < 64; ++i)
        for (const LabelsKeepClear::Shown& h : hazards) {
            const Rect m = box(tries[i].at);
            if (!m.Overlaps(h.rect)) continue;
            const Vec2 ways[4] = {{h.rect.xMin() - m.xMax(), 0},
                                  {h.rect.xMax() - m.xMin(), 0},
                                  {0, h.rect.yMin() - m.yMax()},
                                  {0, h.rect.yMax() - m.yMin()}};
            for (int w = 0; w < 4; ++w) tries.push_back({tries[i].at + ways[w], tries[i].way < 0 ? w : tries[i].way});
        }
    Vec2 move{0, 0};
    float bestCost = 1e30f;
    const Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    for (const Try& tr : tries) {
        const Vec2 at = pushed(tr.at);
        const Rect m = box(at);
        float cost = (std::fabs(at.x) + std::fabs(at.y)) * (tr.way >= 0 && tr.way == lastWay_ ? 0.6f : 1.0f);
        cost += 1e5f * static_cast<float>(hidden(at));
        if (m.xMin() < screen.xMin() || m.xMax() > screen.xMax() || m.yMin() < screen.yMin() ||
            m.yMax() > screen.yMax())
            cost += 1e4f;
        if (cost < bestCost) {
            bestCost = cost;
            move = at;
            lastWay_ = tr.way;
        }
    }
    if (move.x != 0.0f || move.y != 0.0f)
        t->SetPosition(t->position() + cam->transform()->right() * (move.x * perPixel) +
                       cam->transform()->up() * (move.y * perPixel));
}

}  // namespace ui_kit
