#pragma once
// The templates of the objects placed along the track, registered as resources:
//   "Track/Gate"           one arithmetic gate (MulScript), panel, label and trigger volume
//   "Track/GatePair"       two gates side by side, each the other's partner
//   "Track/Portal"         a portal with layouts of one, two and three gates and every gate look
//   "Track/Human"          a human with its figure, four element pickups and collect effect
//   "Track/Building"       a building (BuildingScript) with its display; floors come from
//   "Track/BuildingFloor"  one floor (BruchScript) with its debris chunks
//   "Track/Spikes"         a spike trap
//   "Track/Mine"           a mine
//   "Track/Magnet"         the magnet power-up
//   "Track/PowerUp"        a power-up that grants nothing
// Sizes fit the 8-unit road: a gate pair fills it, a portal's gates share it.
#include "engine/core/Prefab.h"
#include "game/gameplay/PortalTypes.h"
#include "game/track/MulScript.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

using engine::GameObject;
using engine::Prefab;

class TrackTemplates {
public:
    /// Width of the road the templates are laid out for.
    static constexpr float kRoadWidth = 8.0f;
    /// Storey height of a building in world units (its scale times the quarter-unit storey).
    static constexpr float kBuildingScale = 4.0f;

    /// Registers every template above with Resources.
    static void Register();

    /// The floor template buildings stack (stable for the process).
    static const Prefab* BuildingFloor();

    /// Sets a gate's operation and operand after it was instantiated (before its first frame).
    static void SetGate(GameObject& gate, MulScript::Type type, int value);
    /// Gives a portal its gates, left to right (1 to 3), and lays it out.
    static void SetPortal(GameObject& portal, const std::vector<PortalFusion>& gates);
};
