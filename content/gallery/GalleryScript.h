#pragma once
// Keeps the gallery page alive: it drives the loading bar back and forth, replays the group
// reveal and the popup every few seconds, and, when cycling, turns to the next publisher
// variant after pageSeconds of real time by rebuilding the scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

using engine::Component;
using engine::GameObject;
using engine::Ref;

namespace ui_kit {
class AnimationPopupList;
}

class GalleryScript : public Component {
public:
    /// Turn pages through the variants (false: stay on the configured one).
    static inline bool cycle = true;
    float pageSeconds = 4.0f;
    Ref<ui_kit::AnimationPopupList> reveal;
    Ref<GameObject> popup;

    void Update() override;

private:
    float pageTime = 0.0f;
    float replayTime = 0.0f;
    float loadTime = 0.0f;
};
