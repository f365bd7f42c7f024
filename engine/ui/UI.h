#pragma once
#include <string>

#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;
class Transform;

/// Small builders for interface objects, used by templates and tests.
class UI {
public:
    /// A new object with a RectTransform under parent (the active scene's root when null).
    /// The rectangle defaults to 100 x 100 at the parent's centre.
    static RectTransform* CreateRect(const std::string& name, Transform* parent = nullptr);
    /// Same, with anchors, pivot, anchoredPosition and size set.
    static RectTransform* CreateRect(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax,
                                     Vec2 anchoredPosition, Vec2 sizeDelta, Vec2 pivot = {0.5f, 0.5f});
    /// A root screen-space canvas with a CanvasScaler at the 720 x 1280 reference resolution.
    static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0, float matchWidthOrHeight = 0.0f);
};

}  // namespace engine
