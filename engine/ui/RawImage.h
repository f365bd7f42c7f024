#pragma once
#include <memory>

#include "Graphic.h"
#include "Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// A rectangle showing a texture directly (generated gradients, previews), tinted by color.
/// The texture is shared with whoever made it. Owned by its object.
class RawImage : public Graphic {
public:
    RawImage() { kind_ = Kind::RawImage; }
    std::shared_ptr<Texture2D> texture;
    /// The part of the texture shown, in texture coordinates 0..1.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
