#pragma once
#include <string_view>

#include "Rect.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Font;
class Graphic;
class Sprite;
class Texture2D;
enum class TextAnchor;
enum class FontStyle;

/// What one draw item paints.
enum class UIDrawKind {
    Rect,         ///< a plain coloured quad, or a sprite/icon over it
    RoundedRect,  ///< a quad with rounded corners (signed-distance edges), maybe with a sprite
    FilledImage,  ///< an image showing only fillAmount of itself (bar or pie); may be rounded
    RawImage,     ///< a texture drawn over the quad with uv
    Text,         ///< a string laid out in the quad
};

/// One thing for the interface renderer to draw, fully laid out: the renderer draws the items
/// of a frame in order (later on top) and needs nothing else of the interface. Pointers and
/// text views point into the live objects and are valid until the end of the frame.
struct UIDrawItem {
    UIDrawKind kind = UIDrawKind::Rect;
    /// A drop-shadow or outline copy of the graphic that follows it.
    bool shadow = false;
    /// Corners are world units of a world-space canvas instead of screen pixels.
    bool worldSpace = false;

    /// The quad: bottom-left, top-left, top-right, bottom-right of the element's rectangle after
    /// rotation and scale; screen pixels with the origin at the bottom left (z is 0 on
    /// screen-space canvases). The corners are authoritative; the values below describe them.
    Vec3 corners[4];
    /// Screen-aligned bounding box of the corners.
    Rect rect;
    /// Width and height of the quad in pixels (its own axes), for distance-field edges.
    Vec2 size;
    /// Rotation about the screen's z axis in degrees (counter-clockwise), from the Transforms.
    float rotation = 0.0f;
    /// Lossy scale of the element (canvas scale included).
    Vec2 scale{1.0f, 1.0f};

    /// Corner radii in pixels: top-left, top-right, bottom-right, bottom-left, each at most half
    /// the shorter side.
    float radii[4] = {0, 0, 0, 0};
    /// Colour with the group alpha (and the shadow colour for shadow copies).
    Rgba color = Rgba::white();

    // Filled images. fillMethod: 0 Horizontal, 1 Vertical, 2 Radial360 (as Image::FillMethod).
    int fillMethod = 0;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;

    // Pictures (images with a sprite, raw images). uv in 0..1 of the texture, row 0 at the
    // bottom. iconId >= 0 asks the renderer for a procedural icon instead of a texture.
    const Texture2D* texture = nullptr;
    const Sprite* sprite = nullptr;
    Rect uv{0, 0, 1, 1};
    int iconId = -1;

    // Text.
    std::string_view text;
    /// May be null: the renderer uses Font::Default() or its own.
    const Font* font = nullptr;
    /// The drawn size in pixels (best fit and scale applied) and in reference units.
    float fontPixelSize = 0.0f;
    int fontSize = 0;
    FontStyle fontStyle{};
    TextAnchor alignment{};
    float lineSpacing = 1.0f;
    /// Lines wrap at the quad's width.
    bool wrap = true;

    /// Masks: draw only inside clip (screen pixels) when clipped.
    bool clipped = false;
    Rect clip;

    /// The canvas' sorting order and the source graphic (valid until the end of the frame).
    int sortingOrder = 0;
    const Graphic* graphic = nullptr;
};

}  // namespace engine
