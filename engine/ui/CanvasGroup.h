#pragma once
#include "engine/core/Component.h"

namespace engine {

class GameObject;

/// Fades and gates a whole branch of the interface (one group per object counts). Alphas multiply down the hierarchy up
/// to a group with ignoreParentGroups; a group that does not block raycasts lets the pointer pass through every graphic
/// below it; a non-interactable group keeps pointer events from the handlers below it (the pointer is still over the
/// interface). Owned by its object.
class CanvasGroup : public Component {
public:
    /// 0 invisible .. 1 opaque; values outside are clamped when used.
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// Product of the enabled group alphas on go and above it.
    static float EffectiveAlpha(const GameObject* go);
    /// False when an enabled group on go or above it does not block raycasts.
    static bool BlocksRaycasts(const GameObject* go);
    /// False when an enabled group on go or above it is not interactable.
    static bool Interactable(const GameObject* go);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
