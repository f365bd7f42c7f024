#include "WorldLabelSpacing.h"

#include <algorithm>
#include <numeric>

#include "HudPiece.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextMesh.h"

using engine::Application;
using engine::Camera;
using engine::Rect;
using engine::TextMesh;
using engine::Transform;

namespace ui_kit {

bool WorldLabelSpacing::Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) + 2 * kRoom;
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) + 2 * kRoom;
    return w > 0 && h > 0;
}

std::vector<bool> WorldLabelSpacing::HeldBack(const std::vector<Label>& labels) {
    std::vector<size_t> order(labels.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return labels[a].rank < labels[b].rank; });
    std::vector<bool> held(labels.size(), false);
    std::vector<size_t> taken;
    for (size_t i : order) {
        for (size_t j : taken)
            if (labels[j].group != labels[i].group && Overlap(labels[i].rect, labels[j].rect)) {
                held[i] = true;
                break;
            }
        if (!held[i]) taken.push_back(i);
    }
    return held;
}

namespace {
bool IsCharacterNumber(const TextMesh& t) {
    for (const Transform* at = t.transform(); at; at = at->parent())
        if (const HudPiece* p = at->gameObject()->GetComponent<HudPiece>(); p && p->role == HudPiece::Role::Follower)
            return true;
    return false;
}
}  // namespace

void WorldLabelSpacing::LateUpdate() {
    // Which label stands back only changes what a drawn frame shows; nothing in the game reads
    // it, and projecting every label each frame would cost a headless run most of its speed.
    if (Application::isBatchMode) return;
    Camera* cam = Camera::main();
    std::vector<TextMesh*> texts;
    std::vector<Label> labels;
    // The screen's own pieces (the title, the top band, the prompts) come before every world
    // label but the character's number, which moves clear of them by itself.
    for (TextMesh* t : TextMesh::All()) t->heldBack = false;
    for (HudPiece* piece : HudPiece::AllShown()) {
        if (piece->role == HudPiece::Role::Follower || piece->role == HudPiece::Role::Label) continue;
        texts.push_back(nullptr);
        labels.push_back({piece->ScreenRect(), -2.0f, piece});
    }
    for (TextMesh* t : TextMesh::All()) {
        if (!cam || t->text.empty() || !t->isActiveAndEnabled() || t->color.a < 0.05f) continue;
        Rect r;
        if (!HudPiece::ProjectWorldText(*t, r)) continue;
        float rank = (t->transform()->position() - cam->transform()->position()).magnitude();
        if (IsCharacterNumber(*t)) rank = -3.0f;
        Transform* parent = t->transform()->parent();
        texts.push_back(t);
        labels.push_back({r, rank, parent ? static_cast<const void*>(parent) : static_cast<const void*>(t)});
    }
    // The screen's pieces are never held back themselves (only world labels are).
    std::vector<bool> held = HeldBack(labels);
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i]) texts[i]->heldBack = held[i];
}

}  // namespace ui_kit
