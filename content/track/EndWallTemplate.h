#pragma once
// A glass wall across the finale area ("Finale/EndWall"): a tall trigger pane the flying enemy
// smashes through, with its multiplier label and the shards the pane bursts into (inactive
// until then). Its origin sits on the road's centre line.
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}  // namespace engine

using engine::Prefab;

class EndWallTemplate {
public:
    static constexpr float kWidth = 16.0f;
    /// Tall enough that no launch sails over it: the strongest hit (a full sprint of 24 at the
    /// top monster stage: 24 x 0.5 + 3 x 6 = 30 up and 30 ahead) carries the hip to 30^2 / 2g =
    /// 45.9 above its start, about 47.4 above the road; the rest is room for the body and a
    /// margin. Every weaker launch stays lower at every distance.
    static constexpr float kHeight = 52.0f;
    /// The pane bursts into a grid of shards, columns by rows.
    static constexpr int kShardColumns = 4;
    static constexpr int kShardRows = 8;
    static constexpr float kPaneDepth = 0.2f;
    /// A shard's look against the slot it came from, per side.
    static constexpr float kShardLook = 0.25f;
    static Prefab Make();
};
