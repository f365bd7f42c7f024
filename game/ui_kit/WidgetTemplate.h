#pragma once
// Templates for the kit's other widgets, as an editor would have made them. Each builds a new
// object under parent with its fields in place before it wakes. Positions are anchored
// positions of the centre in the parent, in reference units.
#include <string>

#include "UIGradient.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "game/shell/StandardAssets.h"

namespace engine {
class GameObject;
class Image;
class RoundedImage;
class Text;
class Transform;
}  // namespace engine

namespace ui_kit {
using engine::GameObject;
using engine::Image;
using engine::RoundedImage;
using engine::Text;
using engine::Transform;
using engine::Vec2;
}  // namespace ui_kit

namespace ui_kit {

class WidgetTemplate {
public:
    /// A centred label in the configured font (upper case) with a TextScript.
    static Text* Label(Transform* parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
                       int fontSize, StandardAssets::UIShadow shadow = StandardAssets::UIShadow::ShadowEnabled);
    /// An icon image of the configured set with an IconScript.
    static Image* Icon(Transform* parent, StandardAssets::UIIcon icon, Vec2 position, float size,
                       StandardAssets::UIShadow shadow = StandardAssets::UIShadow::ShadowEnabled);
    /// A bar plate rounded by BarDesign and painted with SetColor (front colour).
    static RoundedImage* Bar(Transform* parent, const std::string& name, Vec2 position, Vec2 size,
                             StandardAssets::UIColors color);
    /// A full-screen gradient background (stretched over the parent) with a UIGradient.
    static UIGradient* Gradient(Transform* parent, UIGradient::SkyColor skyColor);
    /// A loading bar: a dark rounded track and a filled front image driven by LoadBar.
    static GameObject* LoadingBar(Transform* parent, Vec2 position, Vec2 size, StandardAssets::UIColors color);
    /// The level-end bar: round, bar and without variants, the outcome text in each.
    static GameObject* LevelBar(Transform* parent, StandardAssets::EndOutcome outcome, Vec2 position, float width);
    /// A "VERSION x" label.
    static Text* VersionLabel(Transform* parent, Vec2 position);
    /// A bar that fills from the left, in the kit's look: a dark pill track (rounded by
    /// BarDesign), a front-coloured fill (SetColor) with the same rounding, and an outlined
    /// caption in the kit's font across it. Used by the fever and the sprint bars.
    struct FillBarParts {
        GameObject* root = nullptr;
        RoundedImage* fill = nullptr;
        Text* caption = nullptr;
    };
    static FillBarParts FillBar(Transform* parent, const std::string& name, Vec2 position, Vec2 size,
                                StandardAssets::UIColors color, const std::string& caption);
    /// Gives a text drawn over the 3D world a dark rim (an Outline in the kit's shadow colour,
    /// fully opaque), so it reads against sky, clouds and road alike.
    static void Outlined(Text* text);
    /// A transparent plate in the configured transparent colour.
    static Image* TransparentPlate(Transform* parent, const std::string& name, Vec2 position, Vec2 size);
};

}  // namespace ui_kit
