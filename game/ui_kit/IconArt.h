#pragma once
// The kit's icons, drawn by our own code: each icon is a union of simple signed-distance shapes
// (circles, capsules, boxes, rings, triangles), rasterised once per process (when first shown) into a small white
// texture that images tint. The three publisher icon sets share the shapes and differ in how
// they are inked: drovik solid, selmar bold and rounded, quinto as thin outlines.
#include <memory>

#include "Resources.h"
#include "game/shell/StandardAssets.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace ui_kit {
using engine::Sprite;
using engine::Texture2D;
}  // namespace ui_kit

namespace ui_kit {

class IconArt {
public:
    enum class Style { Solid, Bold, Line };

    /// The ten icons in a style, built on the first call and shared afterwards. Their pixels
    /// are painted when first read (by the renderer, as Draw would paint them).
    static const Resources::Icons& Set(Style style);
    /// Draws one icon into a new square texture of size x size pixels (white, alpha = ink).
    static std::shared_ptr<Texture2D> Draw(StandardAssets::UIIcon icon, Style style, int size = 64);
    /// The pointing hand of the finger hints (menu and prompts), in the kit's ink: a white
    /// hand on a dark rim, so it reads over sky and road alike. Built once, shared.
    static std::shared_ptr<Sprite> Hand();
    /// Signed distance of the hand at (x, y) in the unit square, negative inside.
    static float HandDistance(float x, float y);
    /// Signed distance of the icon's shape at p (0..1 square, y up); negative inside.
    static float Distance(StandardAssets::UIIcon icon, float x, float y);

    /// The sets and the hand made so far; ResetState forgets them, and the next call makes new
    /// ones (each painted again when first shown).
    struct State {
        Resources::Icons sets[3];
        bool built[3] = {false, false, false};
        std::shared_ptr<Sprite> hand;
    };
    static State state;
    static void ResetState() { state = {}; }
};

inline IconArt::State IconArt::state;

}  // namespace ui_kit
