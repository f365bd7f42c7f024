#pragma once
// The world's look follows the character's element: when its top monster stage is elemental,
// sky, fog, the vertical haze and the building materials blend to that element's colours; when
// it drops below, the normal look comes back at once. One changer lives in the game scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"

namespace engine {
class Material;
}  // namespace engine

using engine::Component;
using engine::Material;
using engine::Ref;
using engine::Rgba;

class ZoneChanger : public Component {
public:
    enum class Zone : int { Normal = 0, Fire = 1, Erde = 2, Water = 3 };

    /// One zone's colours. The materials are shared assets: recolouring them recolours every
    /// object that shows them, which is the point.
    struct ColorZone {
        std::string n;
        Zone zone = Zone::Normal;
        /// A sky material that blends its two looks by "_Blend".
        std::shared_ptr<Material> sky;
        Rgba fogColor;
        std::shared_ptr<Material> matVertFog;
        Rgba vertFogColor;
        std::vector<std::shared_ptr<Material>> building;
        Rgba c;
    };

    /// The live changer, published at creation (before the character asks for a zone).
    static inline Ref<ZoneChanger> scr;

    float t = 0.0f;
    bool fade = false;
    Rgba preFogColor;
    /// Start colour of every vertical-fog blend; set by the scene, never updated.
    Rgba preVertFogColor;
    Rgba preBuildColor;
    /// The target zone's record (a copy; the materials inside are the shared ones).
    ColorZone currentZone;
    std::vector<ColorZone> zones;

    /// Starts a change to zone z: direct jumps to the end colours in the next frame, otherwise
    /// they blend over a third of a second of scaled time. A zone without a record is ignored.
    void ChangeZone(Zone z, bool direct);
    /// Names each record after its zone, so the list reads by zone (a content-time step).
    void NameRecords();
    /// The enumeration name ("Normal", "Fire", "Erde", "Water").
    static const char* ZoneName(Zone z);

    void Awake() override;
    void Start() override;
    void Update() override;
};
