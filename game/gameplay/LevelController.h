#pragma once
// The root of every level template: names the level's track curve and collects its humans.
#include <vector>

#include "RoadRules.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SplineCurve;
}  // namespace engine

using engine::Component;
using engine::Ref;
using engine::SplineCurve;

class HumanScript;

class LevelController : public Component {
public:
    /// (editor) The level's track curve, inside the template.
    Ref<SplineCurve> spline;
    /// (editor) Width of the road along the track; the character is held on it.
    float roadWidth = RoadRules::kDefaultWidth;
    /// The level's humans that are active before its first frame, in hierarchy order.
    std::vector<Ref<HumanScript>> humans;

    void Start() override;
};
