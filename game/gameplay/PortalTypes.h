#pragma once
// The fusion kinds and their companions. They live here, outside PortalScript, so the
// character, the humans and the tuning values can name them without pulling in the portal
// component; PortalScript re-exports them as PortalScript::PortalFusion and friends.
#include <cstdint>

class PortalScript;

/// The fusion kinds. The order matters: record names ("Human+Fire") and the fus1 <= fus2 rule
/// of the fusion records follow it.
enum class PortalFusion : int32_t { Human = 0, Fire = 1, Heart = 2, Thunder = 3, Water = 4 };
/// Number of fusion kinds (Human .. Water).
inline constexpr int kPortalFusionCount = 5;

/// Carried as data on portals; no behaviour reads it.
enum class PortalType : int32_t { Fusion = 0, Element = 1 };

/// Carried as data on the character (`myElement`); no behaviour reads it.
enum class PortalElement : int32_t { None = 0, Fire = 1, Ice = 2, Lightning = 3, Water = 4, Wind = 5, Earth = 6 };

/// "Human", "Fire", "Heart", "Thunder", "Water"; "?" for a value outside the enumeration.
inline const char* PortalFusionName(PortalFusion f) {
    switch (f) {
        case PortalFusion::Human:
            return "Human";
        case PortalFusion::Fire:
            return "Fire";
        case PortalFusion::Heart:
            return "Heart";
        case PortalFusion::Thunder:
            return "Thunder";
        case PortalFusion::Water:
            return "Water";
    }
    return "?";
}
