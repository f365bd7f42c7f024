#pragma once
// Keeps a glass shard out of the picture where it would stand in the way: near the camera, or
// on the line from the camera to the flying end enemy (to the character before the flight).
// The shard stays where its motion takes it; only its renderer is switched off while it is in
// the way, the way the clouds clear the view corridor.
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

using engine::Component;
using engine::Vec3;

class ShardSight : public Component {
public:
    /// Within this of the camera a shard hides: a pane piece that close fills the screen.
    static constexpr float kNearCamera = 18.0f;
    /// Clear room either side of the line of sight, beyond the shard's own size.
    static constexpr float kSightMargin = 2.5f;

    /// Whether a shard of `radius` at `centre` is in the way of `eye` looking at `focus`.
    static bool InTheWay(Vec3 centre, float radius, Vec3 eye, Vec3 focus);

    void LateUpdate() override;
};
