/*
 * Appends parameters and layers to the controller's lists in call order, without checking whether
 * a name is already there; the parameter calls return the controller so that they chain, while
 * AddLayer ends a chain by returning the new layer to be filled with states.
 */
#include "AnimatorController.h"

namespace engine {

AnimatorController& AnimatorController::AddFloat(std::string param, float defaultValue) {
    AnimatorParameter p;
    p.name = std::move(param);
    p.type = AnimatorParameterType::Float;
    p.defaultFloat = defaultValue;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddInt(std::string param, int defaultValue) {
    AnimatorParameter p;
    p.name = std::move(param);
    p.type = AnimatorParameterType::Int;
    p.defaultInt = defaultValue;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string param, bool defaultValue) {
    AnimatorParameter p;
    p.name = std::move(param);
    p.type = AnimatorParameterType::Bool;
    p.defaultBool = defaultValue;
    parameters.push_back(std::move(p));
    return *this;
}

// Takes no default value: defaultBool stays false from the member initializer.
AnimatorController& AnimatorController::AddTrigger(std::string param) {
    AnimatorParameter p;
    p.name = std::move(param);
    p.type = AnimatorParameterType::Trigger;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName) {
    layers.push_back({});
    layers.back().name = std::move(layerName);
    // Growing the vector can reallocate it, so finish this layer before adding another, or fetch
    // it again by index with layer().
    return layers.back();
}

}  // namespace engine
