#pragma once
#include <string>

namespace engine {

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// One test of a transition on a parameter. If/IfNot read a bool or a trigger; Greater/Less
/// compare a float or an int with threshold; Equals/NotEqual compare an int (or a float).
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;

    static AnimatorCondition If(std::string p) { return {AnimatorConditionMode::If, std::move(p), 0.0f}; }
    static AnimatorCondition IfNot(std::string p) { return {AnimatorConditionMode::IfNot, std::move(p), 0.0f}; }
    static AnimatorCondition Greater(std::string p, float v) {
        return {AnimatorConditionMode::Greater, std::move(p), v};
    }
    static AnimatorCondition Less(std::string p, float v) { return {AnimatorConditionMode::Less, std::move(p), v}; }
    static AnimatorCondition Equals(std::string p, float v) { return {AnimatorConditionMode::Equals, std::move(p), v}; }
    static AnimatorCondition NotEqual(std::string p, float v) {
        return {AnimatorConditionMode::NotEqual, std::move(p), v};
    }
};

}  // namespace engine
