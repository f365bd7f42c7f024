#pragma once
// A portal standing across the track: one, two or three gates side by side, each giving one
// fusion kind. The first gate the character passes spends the whole portal.
#include <cstdint>
#include <vector>

#include "PortalTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

using engine::Component;
using engine::GameObject;
using engine::Ref;

class PortalScript : public Component {
public:
    // The kinds live in PortalTypes.h so that the character can name them without this
    // header; these are the names the rest of the game uses.
    using PortalFusion = ::PortalFusion;
    using PortalType = ::PortalType;
    using PortalElement = ::PortalElement;

    /// Gate count and the kind of each gate, left to right.
    struct Portal {
        int32_t portalCount = 2;
        std::vector<PortalFusion> fus;
    };

    /// The portal still reacts: set before the first frame, cleared by the first pass.
    bool activ = false;
    /// Data only.
    PortalType portalType = PortalType::Fusion;
    /// Gate layouts: layout i holds i + 1 gates, each a child carrying a PortalTrigger.
    std::vector<Ref<GameObject>> objPortals;
    Portal portal;

    /// Content-time step: fits portal.fus to portalCount, shows the matching layout and gives
    /// its gates their kinds and looks.
    void Layout();

    void Start() override;
};
