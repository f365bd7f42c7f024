/*
 * Eases a streak along local x in unscaled time, so slow motion does not affect the sweep.
 */
#include "vfxGloss.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec2.h"

using engine::Time;
using engine::Vec2;
namespace Mathf = engine::Mathf;

namespace ui_kit {

void vfxGloss::Start() { tr = transform(); }

void vfxGloss::SetStart(float xPos) {
    startPos_ = {-xPos, 0.0f};
    endPos_ = {xPos, 0.0f};
    // Also cached here, so SetStart works before Start has run.
    tr = transform();
    tr->SetLocalPosition({-xPos, 0.0f, 0.0f});
}

void vfxGloss::LateUpdate() {
    if (!startAnimate || !tr) return;
    float dt = Time::unscaledDeltaTime;
    // A slow linear creep guarantees the ease-out reaches the end in finite time.
    scalar = Mathf::MoveTowards(scalar, 1.0f, dt * 0.075f);
    // Capped at 1, since a frame over about 0.44 s would overshoot the end.
    scalar = scalar + (1.0f - scalar) * std::min(dt * 2.25f, 1.0f);
    float p = Mathf::Clamp01(scalar);
    Vec2 pos = startPos_ + (endPos_ - startPos_) * p;
    tr->SetLocalPosition({pos.x, pos.y, 0.0f});
    // MoveTowards lands on exactly 1, so equality is enough; the end position shows for this
    // frame.
    if (scalar == 1.0f) scalar = 0.0f;
}

}  // namespace ui_kit
