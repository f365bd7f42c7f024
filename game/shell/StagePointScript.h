#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

using engine::Component;
using engine::GameObject;
using engine::Ref;

/// One stage point of the stage row: a lit and an unlit look. At creation it takes the corner
/// shape and tilt of the configured stage-point design. Owned by its object.
class StagePointScript : public Component {
public:
    Ref<GameObject> stageON, stageOFF;

    /// Shows the lit (true) or unlit look, replaying the point's appearance animation.
    void ChangeStagePoint(bool turnOn);

    void Awake() override;
};
