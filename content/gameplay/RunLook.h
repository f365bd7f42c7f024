#pragma once
// The shared look of the run's own objects: road, kerbs, the character's kinds, the end road,
// the end enemies. Materials are made once per process and shared on purpose (a zone that
// recolours a shared material recolours every object that shows it).
#include <memory>

#include "engine/math/Rgba.h"
#include "game/gameplay/PortalTypes.h"

namespace engine {
class Material;
}  // namespace engine

using engine::Material;
using engine::Rgba;

class RunLook {
public:
    static std::shared_ptr<Material> Road();
    static std::shared_ptr<Material> Kerb();
    static std::shared_ptr<Material> EndRoad();
    /// White lit material: the figures carry their colours in their vertex colours.
    static std::shared_ptr<Material> Figure();
    /// The glowing eyes and crowns of monster stages.
    static std::shared_ptr<Material> Glow();

    /// The colour a fusion kind reads as: skin tone, flame orange, heart pink, thunder yellow,
    /// water blue.
    static Rgba KindColor(PortalFusion kind);
    /// A darker shade of the kind's colour, for limbs and accents.
    static Rgba KindShade(PortalFusion kind);
};
