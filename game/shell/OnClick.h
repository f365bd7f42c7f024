#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

using engine::Component;
using engine::Vec2;

/// Starts the level when the player taps outside every interface element while no level runs
/// and no level's end is pending (GameScript::EndPending).
/// Checks once per frame, in Update, the frame the primary pointer goes down. No settings.
class OnClick : public Component {
public:
    void Update() override;
    /// Whether a tap landing at this screen point now would start the level.
    static bool TapStarts(Vec2 screenPoint);

private:
    /// No level runs and none is ending: a tap outside the interface starts one.
    static bool Waiting();
};
