#pragma once
#include <memory>

#include "Graphic.h"
#include "Sprite.h"

namespace engine {

/// A coloured rectangle, optionally showing a sprite, drawn whole (Simple) or partly (Filled:
/// a bar or a pie that shows fillAmount of the picture). Owned by its object.
class Image : public Graphic {
public:
    Image() { kind_ = Kind::Image; }
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Where a fill starts. Horizontal: Left, Right. Vertical: Bottom, Top.
    /// Radial360: Bottom, Right, Top, Left (the start direction of the sweep).
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    /// Radial fills sweep clockwise when true.
    bool fillClockwise = true;
    /// Shrinks the drawn picture to the sprite's aspect ratio, centred in the rectangle.
    bool preserveAspect = false;

    /// The shown fraction for Filled images, kept in [0, 1].
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    /// Sizes the rectangle to the sprite's native size (nothing without a sprite).
    void SetNativeSize();

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
