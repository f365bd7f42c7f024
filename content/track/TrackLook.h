#pragma once
// The shared look of the track objects: gate panels, portal frames per fusion kind, building
// floors, humans and pickups, hazards, the label font. Materials are made once per process and
// shared on purpose: the zones recolour the building materials, and every building that shows
// them follows.
#include <memory>
#include <vector>

#include "engine/math/Rgba.h"
#include "game/gameplay/PortalTypes.h"

namespace engine {
class Font;
class Material;
class Mesh;
}  // namespace engine

using engine::Font;
using engine::Material;
using engine::Mesh;
using engine::Rgba;

class TrackLook {
public:
    /// Favourable and unfavourable gate panels (translucent green and red).
    static std::shared_ptr<Material> GateGood();
    static std::shared_ptr<Material> GateBad();
    /// A portal frame's outer and inner material for a fusion kind.
    static std::shared_ptr<Material> PortalOuter(PortalFusion kind);
    static std::shared_ptr<Material> PortalInner(PortalFusion kind);
    /// The building materials, in the order GameManager.buildingMat lists them; the zones
    /// recolour them.
    static const std::vector<std::shared_ptr<Material>>& BuildingMaterials();
    /// Their colour in the normal zone.
    static Rgba BuildingColor();
    /// Unlit display parts above buildings (each display tints its own copy).
    static std::shared_ptr<Material> Display();
    /// White lit material: humans, pickups, hazards carry their colours in vertex colours.
    static std::shared_ptr<Material> Figure();
    /// Glowing pickups and effects.
    static std::shared_ptr<Material> Glow();
    /// The hazards' warning colour (the mine's ring, the spike plate): bright on every road.
    static std::shared_ptr<Material> HazardMark();
    /// The zones' vertical haze.
    static std::shared_ptr<Material> VerticalFog();
    /// Gate, portal, platform labels and the run's prompts: the interface kit's font (it
    /// contains the division sign).
    static std::shared_ptr<Font> LabelFont();
    /// The file LabelFont falls back to when the kit's font is missing.
    static const char* LabelFontPath();

    /// Shared meshes.
    static const std::shared_ptr<Mesh>& Cube();
    static const std::shared_ptr<Mesh>& Sphere();
    static const std::shared_ptr<Mesh>& Cone();
    static const std::shared_ptr<Mesh>& Cylinder();
    static const std::shared_ptr<Mesh>& Quad();
};
