#include "HudPiece.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace ui_kit {

// The screen rectangle of a world text block: its corners projected by the main camera.
bool HudPiece::ProjectWorldText(const TextMesh& tm, Rect& out) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Transform* t = tm.transform();
    Vec3 centre = t->position();
    Vec3 right, up;
    if (tm.billboard) {
        right = cam->transform()->right();
        up = cam->transform()->up();
    } else {
        right = t->right();
        up = t->up();
    }
    Vec3 scale = t->lossyScale();
    float hw = 0.5f * tm.Width() * std::fabs(scale.x), hh = 0.5f * tm.Height() * std::fabs(scale.y);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2) {
            Vec3 s = cam->WorldToScreenPoint(centre + right * (hw * sx) + up * (hh * sy));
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

bool Inside(const GameObject* child, const GameObject* parent) {
    for (const Transform* t = child->transform(); t; t = t->parent())
        if (t->gameObject() == parent) return true;
    return false;
}
}  // namespace

HudPiece* HudPiece::Tag(GameObject* obj, Role role) {
    if (!obj) return nullptr;
    HudPiece* p = obj->GetComponent<HudPiece>();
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
        return {};
    }
    if (const RectTransform* rt = gameObject()->GetComponent<RectTransform>()) return rt->screenRect();
    return {};
}

std::vector<HudPiece*>& HudPiece::Enabled() {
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
    float shift = 0.0f;  // pixels, up positive
    const std::vector<HudPiece*> shown = AllShown();
    for (int pass = 0; pass < 2; ++pass)
        for (HudPiece* other : shown) {
            if (other == this || other->role == Role::Follower || other->role == Role::Panel) continue;
            Rect o = other->ScreenRect();
            Rect m{me.x - margin, me.y + shift - margin, me.width + 2 * margin, me.height + 2 * margin};
            if (!m.Overlaps(o)) continue;
            // Pieces in the upper half push the counter down, the rest push it up.
            if (o.y + 0.5f * o.height > 0.5f * Screen::height)
                shift = o.y - margin - (me.y + me.height);
            else
                shift = o.y + o.height + margin - me.y;
        }
    if (shift != 0.0f) t->SetPosition(t->position() + cam->transform()->up() * (shift * perPixel));
}

}  // namespace ui_kit
