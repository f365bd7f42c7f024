#pragma once
#include "engine/core/Component.h"

namespace engine {

/// Clips everything below its object to the rectangle of the graphic on the same object
/// (its screen-aligned bounding box; rounded corners are not followed). With showMaskGraphic
/// off the object's own graphic is not drawn but still catches the pointer. Owned by its object.
class Mask : public Component {
public:
    bool showMaskGraphic = true;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
