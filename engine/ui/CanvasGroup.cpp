#include "CanvasGroup.h"

#include "../core/GameObject.h"
#include "../math/Mathf.h"

namespace {
// Walks go and its parents, calling visit for every enabled group until one ignores its
// parents or visit returns false.
template <class F>
void ForGroups(const GameObject* go, F visit) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            if (!visit(*g)) return;
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    ForGroups(go, [&](const CanvasGroup& g) {
        a *= Mathf::Clamp01(g.alpha);
        return true;
    });
    return a;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* go) {
    bool b = true;
    ForGroups(go, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts) b = false;
        return b;
    });
    return b;
}

bool CanvasGroup::Interactable(const GameObject* go) {
    bool b = true;
    ForGroups(go, [&](const CanvasGroup& g) {
        if (!g.interactable) b = false;
        return b;
    });
    return b;
}
