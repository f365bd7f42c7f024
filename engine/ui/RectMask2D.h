#pragma once
#include "engine/core/Component.h"

namespace engine {

/// Clips everything below its object to its rectangle (screen-aligned bounding box), for
/// drawing and for the pointer. Owned by its object.
class RectMask2D : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
