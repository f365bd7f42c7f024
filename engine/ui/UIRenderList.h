#pragma once
#include <vector>

#include "Rect.h"
#include "UIDrawItem.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;
class RectTransform;
class Graphic;
class GameObject;

/// The interface in drawing order. Rebuild walks every enabled root canvas in sorting order
/// and, below each, the active objects in hierarchy order (a parent before its children,
/// later siblings on top), settling layout on the way and carrying group alpha, raycast
/// blocking and clipping down. The event system hit-tests these entries top first; the
/// renderer gets them as draw items. All lists are reused; nothing is allocated in the
/// steady state.
class UIRenderList {
public:
    /// One drawable graphic with the state its ancestors give it.
    struct Entry {
        Graphic* graphic = nullptr;
        RectTransform* rect = nullptr;
        Canvas* canvas = nullptr;
        float groupAlpha = 1.0f;
        /// False under a group that lets the pointer through.
        bool blocksRaycasts = true;
        /// False under a non-interactable group.
        bool interactable = true;
        /// Drawn (false for the hidden graphic of a Mask without showMaskGraphic).
        bool visible = true;
        bool clipped = false;
        Rect clip;
        bool worldSpace = false;
        int sortingOrder = 0;
    };

    /// Lays out and lists every graphic for this moment of the frame.
    static void Rebuild();
    /// The entries of the last Rebuild, bottom first.
    static const std::vector<Entry>& Entries();
    /// Rebuild, then the draw items of the whole interface into out (cleared first).
    static void Collect(std::vector<UIDrawItem>& out);
    /// Appends the items of one entry (shadow copies first, then the graphic).
    static void AppendItems(const Entry& e, std::vector<UIDrawItem>& out);
    /// The top-most entry whose graphic is a raycast target under the screen point, or nullptr.
    /// Uses the entries of the last Rebuild.
    static const Entry* Raycast(Vec2 screenPoint);
};

}  // namespace engine
