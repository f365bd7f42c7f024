#pragma once
#include <string>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A named parameter of an AnimatorController with its default value; every Animator that
/// uses the controller gets its own copy of the value, reset by Rebind.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

}  // namespace engine
