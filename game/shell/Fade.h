#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"

namespace engine {
class Image;
}  // namespace engine

using engine::Component;
using engine::Event;
using engine::Image;
using engine::Ref;
using engine::Rgba;

/// The full-screen cover a scene changes behind. When enabled it publishes itself and fades
/// in from opaque; on request it fades out to opaque and then calls its completion listeners
/// once. Fades run on real time, so slow motion does not stretch them. While it fades in or is
/// opaque the cover catches taps. Each fade holds one pending operation in
/// LoadScript::maxOperation until it ends. Sits on the object of the cover's Image; owned by it.
class Fade : public Component {
public:
    /// The live cover of the active scene; set when enabled.
    static inline Ref<Fade> scr;

    /// The cover image on the same object.
    Ref<Image> image;
    /// The cover's colour, with the current alpha.
    Rgba color;
    /// True while fading in (towards clear), false while fading out (towards opaque).
    bool fadeTo0 = true;
    /// Called once when a fade out reaches full opacity, then emptied.
    Event<> unityEvent;
    bool animate = false;
    float alpha = 0.0f;

    /// true: fade in from opaque to clear; false: fade out from clear to opaque.
    void StartFade(bool fade);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
};
