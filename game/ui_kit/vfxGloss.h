#pragma once
// A light streak that sweeps across a button again and again: from -x to +x of its own local
// position, easing out, about 1.5 s of real time per sweep at any frame rate, then it jumps back.
// The button builder calls SetStart and switches it on; the streak knows nothing of the design.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec2.h"

namespace ui_kit {
using engine::Component;
using engine::Transform;
using engine::Vec2;
}  // namespace ui_kit

namespace ui_kit {

class vfxGloss : public Component {
public:
    /// The sweep runs (after each frame's updates).
    bool startAnimate = false;

    void Start() override;
    void LateUpdate() override;
    /// The sweep goes from -xPos to +xPos; the streak moves to the start at once.
    void SetStart(float xPos);

    Vec2 startPos() const { return startPos_; }
    Vec2 endPos() const { return endPos_; }
    /// The sweep progress, 0 at the start.
    float progress() const { return scalar; }

private:
    Vec2 startPos_;
    Vec2 endPos_;
    Transform* tr = nullptr;
    float scalar = 0.0f;
};

}  // namespace ui_kit
