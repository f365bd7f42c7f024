#pragma once
// The end enemies' looks: three figures that read apart at a glance (a red brute, a steel
// knight, a mossy golem). The finale's ragdoll enemies ("Run/EndEnemy1" .. "Run/EndEnemy3") are
// dressed in these looks.
#include <string>

#include "engine/math/Rgba.h"

namespace engine {
class GameObject;
}  // namespace engine

using engine::GameObject;
using engine::Rgba;

class EndEnemyLooks {
public:
    struct Look {
        std::string name;
        Rgba body;
        Rgba limbs;
        Rgba head;
        Rgba accent;
        /// Feet to crown, world units.
        float height = 2.6f;
        /// Horns, a helmet crest or a moss crown.
        enum class Crest { Horns, Helmet, Moss } crest = Crest::Horns;
    };

    static constexpr int kCount = 3;
    /// Look 0 .. kCount - 1 (clamped).
    static const Look& Get(int index);
    /// The beacon over a standing enemy of the look (a pointer that goes out at the hit).
    static void AddMarker(GameObject& root, const Look& look);
};
