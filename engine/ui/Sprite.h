#pragma once
#include <memory>
#include <string>

#include "Rect.h"
#include "engine/math/Vec2.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// A named picture for images: a rectangle of a Texture2D, or a procedural icon drawn by the
/// renderer from its id. Shared by every image that shows it (shared_ptr); immutable once made.
class Sprite {
public:
    std::string name;
    /// The picture's pixels; null for a procedural icon.
    std::shared_ptr<Texture2D> texture;
    /// The part of the texture, in texture pixels (row 0 at the bottom).
    Rect rect;
    /// The procedural icon the renderer draws when there is no texture; -1 for none.
    int iconId = -1;
    /// Natural size in reference units, for Image::SetNativeSize and preserveAspect.
    Vec2 nativeSize{100.0f, 100.0f};

    /// A sprite over the whole texture, or over rect of it when rect has a size.
    static std::shared_ptr<Sprite> Create(const std::string& name, std::shared_ptr<Texture2D> texture, Rect rect = {});
    /// A procedural icon of the given size.
    static std::shared_ptr<Sprite> Procedural(const std::string& name, int iconId, Vec2 size = {100.0f, 100.0f});

    /// The sprite's part of the texture as texture coordinates 0..1; the whole unit square
    /// without a texture.
    Rect uv() const;
};

}  // namespace engine
