/*
 * Swings a progress value between 0 and 1 in unscaled time and blends the image's colour by it.
 */
#include "vfxGlow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rgba.h"
#include "engine/ui/Image.h"

using engine::Image;
using engine::Rgba;
using engine::Time;
namespace Mathf = engine::Mathf;

namespace ui_kit {

void vfxGlow::Awake() { image = gameObject()->GetComponent<Image>(); }

void vfxGlow::Update() {
    if (!startAnimate) return;
    float dt = Time::unscaledDeltaTime;
    float target = animateUp ? 1.0f : 0.0f;
    scalar = scalar + (target - scalar) * std::min(dt, 1.0f);
    // Easing alone only nears the target; this linear step lands on it exactly, so the equality
    // test below can turn the pulse.
    scalar = Mathf::MoveTowards(scalar, target, dt);
    if (scalar == target) animateUp = !animateUp;
    if (Image* img = image.get()) img->color = Rgba::Lerp(startColor, endColor, scalar);
}

}  // namespace ui_kit
