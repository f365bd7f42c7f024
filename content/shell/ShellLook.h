#pragma once
// How each publisher variant dresses the shell's screens, and the few builders every screen
// uses. The kit already paints each variant in its own palette, icons and shapes; on top of
// that each variant gets its own sky, accent colours, button size and effect, and its own
// layout (where the caption, the bar and the buttons sit), so the four read as four products.
#include <functional>
#include <string>

#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "game/shell/StandardAssets.h"
#include "game/ui_kit/ButtonTemplate.h"
#include "game/ui_kit/UIGradient.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

using engine::Canvas;
using engine::GameObject;
using engine::RectTransform;
using engine::Rgba;
using engine::Transform;
using engine::Vec2;

class ShellLook {
public:
    StandardAssets::Version version;
    const char* name;
    ui_kit::UIGradient::SkyColor sky;
    /// The main call to action (next, settings) and the second one (retry, privacy).
    StandardAssets::UIColors accent, secondary;
    StandardAssets::UIButtonSize panelButton;
    StandardAssets::UIVFX vfx;
    /// The dim behind the end panels and the settings page.
    Rgba dim;
    /// Vertical anchor (0 bottom .. 1 top) of the level caption and of the loading bar.
    float captionAnchor, loadBarAnchor;
    /// Horizontal anchor of the caption: 0.5 centred, lower to the left, higher to the right.
    float captionSide;
    /// The corner the round menu and game buttons sit in (anchor, 0..1 each).
    Vec2 cornerButton;
    /// Side of a stage point in reference units.
    float stagePointSize;

    /// The four variants, in Version order.
    static const ShellLook& For(StandardAssets::Version version);
    static const ShellLook (&All())[4];

    /// A screen canvas of the game scene, typed for CanvasChecker.
    static Canvas* ScreenCanvas(const std::string& name, StandardAssets::CanvasType type, int sortingOrder);
    /// An empty full-screen holder under parent.
    static RectTransform* FullScreen(const std::string& name, Transform* parent);
    /// A holder anchored at `anchor` of parent, at an offset, with a size.
    static RectTransform* Anchored(const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset, Vec2 size);
    /// A full-screen plate that catches taps, so nothing behind it reacts.
    static void Blocker(Transform* parent, Rgba color);
    /// A themed button calling `onClick` on every click.
    static GameObject* Button(Transform* parent, const ui_kit::ButtonTemplate::Settings& settings,
                              std::function<void()> onClick);
};
