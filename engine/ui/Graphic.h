#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rgba.h"

namespace engine {

class Canvas;
class RectTransform;

/// Base of everything the interface draws (Image, RawImage, Text). One per object. Its
/// rectangle is the RectTransform on the same object (added at Awake when missing). Drawn by
/// UIRenderList while active and enabled under an enabled canvas; hit by the pointer when
/// raycastTarget is on. Owned by its object.
class Graphic : public Component {
public:
    /// What a graphic is, fixed by its class, so the draw walk needs no type searches.
    enum class Kind { Other, Image, RoundedImage, RawImage, Text };
    Kind graphicKind() const { return kind_; }

    Rgba color = Rgba::white();
    /// Catches the pointer (and keeps it from what lies below).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    /// The canvas this graphic draws on (nearest Canvas above, itself included), or nullptr.
    Canvas* canvas() const;
    /// The product of the CanvasGroup alphas above this graphic.
    float EffectiveAlpha() const;
    /// color with its alpha multiplied by the group alphas and the tint of a Button.
    Rgba EffectiveColor() const;

    /// A multiplier a Button's colour transition applies over color (engine bookkeeping).
    Rgba tint = Rgba::white();

    void Awake() override;
    void OnDestroy() override;

protected:
    Kind kind_ = Kind::Other;
};

}  // namespace engine
