#pragma once
// The themed button template, as an editor would have made it: a root with ButtonClick and
// ButtonScript, a scaling child holding one plate set per colour design (ButtonChild mono,
// inner, outer: background, back and front RoundedImages, an icon-back with its icon sprite,
// a gloss streak clipped to the front, a glow on the front), and the caption on top. The
// settings are in place before the button builds. Make a ui_kit::Resources first.
//
//     ui_kit::ButtonTemplate::Settings s;
//     s.size = StandardAssets::UIButtonSize::Round;
//     s.iconOn = true;
//     s.icon = StandardAssets::UIIcon::Settings;
//     s.position = {300, 560};
//     GameObject* gear = ui_kit::ButtonTemplate::Create(canvas->transform(), s);
//
// Inside a Prefab builder use Build(root, settings) instead; Instantiate then wakes it.
#include <string>

#include "engine/math/Vec2.h"
#include "game/shell/StandardAssets.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ui_kit {
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
}  // namespace ui_kit

namespace ui_kit {

class ButtonTemplate {
public:
    struct Settings {
        std::string name = "Button";
        StandardAssets::UIButtonSize size = StandardAssets::UIButtonSize::Medium;
        StandardAssets::UIColors color = StandardAssets::UIColors::blue;
        StandardAssets::UIVFX vfx = StandardAssets::UIVFX::none;
        bool iconOn = false;
        StandardAssets::UIIcon icon = StandardAssets::UIIcon::Ad;
        bool transparent = false;
        bool iconBack = true;
        std::string text;
        bool oneTime = false;
        /// Anchored position of the button's centre in its parent (reference units).
        Vec2 position{0.0f, 0.0f};
        /// Outer height; 0 takes the standard height of the size.
        float height = 0.0f;
    };

    /// The outer (background) height of each size.
    static float StandardHeight(StandardAssets::UIButtonSize size);
    /// Builds and wakes a new button under parent (the active scene's root when null).
    static GameObject* Create(Transform* parent, const Settings& settings);
    /// Fills root with the button's hierarchy and components (for Prefab builders).
    static void Build(GameObject& root, const Settings& settings);
};

}  // namespace ui_kit
