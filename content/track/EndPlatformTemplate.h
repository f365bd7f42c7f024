#pragma once
// One end platform ("Finale/EndPlatte"): a low slab the enemy lands on, with its collider and
// EndPlatte on the root; a white surface (renderer slot 0, replaced by the glowing pass surface
// on the final platform) over a body tinted from the end palette (slot 1); the multiplier on its
// front edge and on its top; a "Bounce" squash; and a confetti burst for the final landing.
#include "engine/core/Prefab.h"

using engine::Prefab;

class EndPlatformTemplate {
public:
    static constexpr float kWidth = 3.6f;
    static constexpr float kDepth = 4.0f;
    static constexpr float kHeight = 0.5f;
    static Prefab Make();
};
