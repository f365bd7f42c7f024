#pragma once
#include "engine/core/Component.h"

using engine::Component;

/// Opens the menu screen before the game scene's first frame, through the StaticObjects on its
/// own object, so that every game scene begins on the menu. Owned by its object.
class GameSceneInit : public Component {
public:
    void Start() override;
};
