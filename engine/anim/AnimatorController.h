#pragma once
#include <string>
#include <vector>

#include "AnimatorLayer.h"
#include "AnimatorParameter.h"

namespace engine {

/// An animation asset: parameters and layers of states. Built once by content code and shared
/// (std::shared_ptr<const AnimatorController>) by every Animator that plays it; animators keep
/// their own parameter values and playback state and never change the controller.
class AnimatorController {
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string name_) : name(std::move(name_)) {}

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    AnimatorController& AddFloat(std::string param, float defaultValue = 0.0f);
    AnimatorController& AddInt(std::string param, int defaultValue = 0);
    AnimatorController& AddBool(std::string param, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string param);
    /// Adds a layer; see AnimatorLayer::AddState about references into the lists.
    AnimatorLayer& AddLayer(std::string layerName);
    /// The layer by index, or nullptr.
    AnimatorLayer* layer(int index) { return index >= 0 && index < int(layers.size()) ? &layers[index] : nullptr; }
};

}  // namespace engine
