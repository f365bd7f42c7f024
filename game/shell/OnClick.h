#pragma once
#include "engine/core/Component.h"

/// Starts the level when the player taps outside every interface element while no level runs
/// and no level's end is pending (GameScript::EndPending).
/// Checks once per frame, in Update, the frame the primary pointer goes down. No settings.
class OnClick : public Component {
public:
    void Update() override;
};
