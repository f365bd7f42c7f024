#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

using engine::CanvasGroup;
using engine::Component;
using engine::GameObject;
using engine::Ref;

/// A short notice over every screen the first time in a process that progress could not be
/// saved (SA::Hide::saveFailures rises above 0): shown for a few seconds of real time, fading
/// out at the end, then never again. It never catches a tap. One per process: it survives scene
/// loads, and a later copy removes itself. Owned by its object.
class SaveNotice : public Component {
public:
    /// The live instance.
    static inline Ref<SaveNotice> scr;
    /// Real seconds the notice stays up, the last of them fading out.
    static constexpr float kShowSeconds = 4.0f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr const char* kText = "Progress could not be saved";

    /// The plate with the text, inactive until shown; set by the builder.
    Ref<GameObject> panel;
    /// Fades the plate; set by the builder.
    Ref<CanvasGroup> group;

    /// True while the notice is up.
    bool showing() const;

    void Awake() override;
    /// Checks the failure count after the frame's saves; runs the notice's clock.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool done_ = false;
    float shownFor_ = -1.0f;
};
