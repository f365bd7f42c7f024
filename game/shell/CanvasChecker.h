#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

/// Sorts the game scene's screens by the type on their CanvasSetup, at creation, so that the
/// screen switches can find them. One per game scene; owned by its object.
class CanvasChecker : public Component {
public:
    /// The live instance; set at creation.
    static inline Ref<CanvasChecker> scr;

    /// The canvases to sort, set by the scene builder.
    std::vector<Ref<Canvas>> c;
    /// Each screen's object, found at creation; shop and chest may stay empty.
    Ref<GameObject> menu, settings, game, level, coins, shop, chest;

    void Awake() override;
};
