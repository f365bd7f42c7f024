#include "WorldTextCover.h"

#include <algorithm>

#include "HudPiece.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh.h"

using engine::Application;
using engine::Rect;
using engine::RectTransform;
using engine::Ref;
using engine::TextMesh;

namespace ui_kit {

void WorldTextCover::LateUpdate() {
    // Which world texts hide under the plate only matters to a drawn frame.
    if (Application::isBatchMode) return;
    const RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    const Rect plate = rt->screenRect();
    // Under the plate, or a counter that follows something: the run is over, and a counter
    // left over the dimmed world only gets in the panel's way.
    auto under = [&](const TextMesh& t) {
        if (const HudPiece* piece = t.gameObject()->GetComponent<HudPiece>();
            piece && piece->role == HudPiece::Role::Follower)
            return true;
        Rect r;
        return HudPiece::ProjectWorldText(t, r) && r.Overlaps(plate);
    };
    // Texts that moved out from under the plate, or were removed, come back first.
    std::erase_if(hidden_, [&](const Ref<TextMesh>& t) {
        if (!t) return true;
        if (under(*t)) return false;
        t->SetEnabled(true);
        return true;
    });
    // A copy: switching a text off does not change the list of texts, but stay safe.
    std::vector<TextMesh*> all = TextMesh::All();
    for (TextMesh* t : all) {
        if (!t->enabled() || !t->gameObject()->activeInHierarchy() || t->text.empty() || !under(*t)) continue;
        t->SetEnabled(false);
        hidden_.emplace_back(t);
    }
}

void WorldTextCover::OnDisable() {
    for (const Ref<TextMesh>& t : hidden_)
        if (t) t->SetEnabled(true);
    hidden_.clear();
}

}  // namespace ui_kit
