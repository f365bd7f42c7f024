#pragma once
// Asks the camera on the same object for a depth texture, so effects that read scene depth
// (soft particles, the water edge) also work on phones, where it is not made by default.
#include "engine/core/Component.h"

using engine::Component;

class FixMobileDepth : public Component {
public:
    /// Adds the depth flag to the camera's depth-texture mode, keeping the other flags.
    void Awake() override;
};
