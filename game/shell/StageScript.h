#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
struct Prefab;
}  // namespace engine

using engine::Component;
using engine::Prefab;
using engine::Ref;
using engine::Transform;

class StagePointScript;

/// The row of stage points on the level overlay. Initialize builds points from the configured
/// variant's point template (appending to earlier ones) and brings them in one after another;
/// ActivateNextStage lights them in order. Reached through SA::Stages and
/// SA::ActivateNextStage. Needs an AnimationPopupList on its object for the entrance; owned by
/// its object, which owns the points it makes.
class StageScript : public Component {
public:
    /// The live instance; set at creation.
    static inline Ref<StageScript> scr;

    /// The point template in use, chosen at creation.
    const Prefab* stagePoint = nullptr;
    /// Each publisher variant's point template; set by the scene builder. A template's first
    /// child carries the StagePointScript.
    const Prefab* stagePointDrovik = nullptr;
    const Prefab* stagePointSelmar = nullptr;
    const Prefab* stagePointQuinto = nullptr;
    const Prefab* stagePointPavrel = nullptr;
    /// The points in creation order.
    std::vector<Ref<StagePointScript>> stagePointScripts;
    /// Index of the next point to light.
    int currentStage = 0;

    /// Builds `stages` more points.
    void Initialize(int stages);
    /// Lights the next point, or logs a warning when every point is lit.
    void ActivateNextStage();

    void Awake() override;

private:
    Ref<Transform> parent;
};
