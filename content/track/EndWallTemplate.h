#pragma once
// A glass wall across the finale area ("Finale/EndWall"): a tall trigger pane the flying enemy
// smashes through, with its multiplier label. Its origin sits on the road's centre line.
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}  // namespace engine

class EndWallTemplate {
public:
    static constexpr float kWidth = 16.0f;
    /// Tall enough that no launch sails over it.
    static constexpr float kHeight = 40.0f;
    static Prefab Make();
};
