#pragma once
// The few builders every shell screen uses. How each publisher variant dresses the screens
// (sky, accent colours, button size and effect, where the caption, the bar and the buttons sit)
// is its row of the variant table, game/shell/Variants.h, which each screen builder reads.
#include <functional>
#include <string>

#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "game/shell/StandardAssets.h"
#include "game/ui_kit/ButtonTemplate.h"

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
    ShellLook() = delete;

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
