/*
 * Answers what the groups on an object and above it add up to. One upward walk serves all three
 * queries: alpha multiplies through, while the two yes-or-no answers stop at the first group that
 * says no. The walk finds groups through the slot that Awake fills on the rectangle.
 */
#include "CanvasGroup.h"

#include "RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Walks go and its parents, calling visit for every enabled group until one ignores its
// parents or visit returns false.
template <class F>
void ForGroups(const GameObject* go, F visit) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        RectTransform* rt = RectTransform::Find(t->gameObject());
        CanvasGroup* g = rt ? rt->parts().group : nullptr;
        // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk
        // either.
        if (!g || !g->enabled() || g->destroyRequested()) continue;
        if (!visit(*g) || g->ignoreParentGroups) return;
    }
}
}  // namespace

void CanvasGroup::Awake() {
    RectTransform* rt = RectTransform::Require(gameObject());
    if (!rt->parts().group) rt->mutableParts().group = this;
}

void CanvasGroup::OnDestroy() { RectTransform::Forget<CanvasGroup>(gameObject(), this, &RectTransform::Parts::group); }

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    ForGroups(go, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25; an alpha of 3 counts as 1.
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

}  // namespace engine
