#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"

namespace engine {

/// A drop shadow under the graphic on the same object: a copy of it in effectColor, moved by
/// effectDistance (reference units; positive y is up). Several may sit on one object; each
/// enabled one adds a copy, drawn before the graphic. Owned by its object.
class Shadow : public Component {
public:
    Rgba effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 effectDistance{1.0f, -1.0f};
    /// The copy's alpha is also multiplied by the graphic's alpha.
    bool useGraphicAlpha = true;

    /// How many copies this effect draws, and the offset of copy i (reference units).
    virtual int CopyCount() const { return 1; }
    virtual Vec2 CopyOffset(int /*i*/) const { return effectDistance; }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
