#pragma once
#include "engine/core/Component.h"

using engine::Component;

/// The level caption ("LEVEL 3"), written once before its first frame; the game scene reloads
/// for every level, so once is enough. Sits on a Text; owned by its object.
class LevelText : public Component {
public:
    void Start() override;
};
