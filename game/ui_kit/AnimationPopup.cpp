/*
 * Plays an opening animation each time the element is enabled, in the style set in Config. Awake
 * records the rest scale, OnEnable shrinks the element to zero and rearms the flags, and
 * LateUpdate calls the three style methods, each of which returns at once unless its own style is
 * set. startAnimation marks an animation in progress, animationUp its first phase.
 */
#include "AnimationPopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/Config.h"

using engine::CanvasGroup;
using engine::Time;
using engine::Vec3;
namespace Mathf = engine::Mathf;

namespace ui_kit {

using StandardAssets::AnimationStyle;

void AnimationPopup::Awake() {
    tr = transform();
    // Must be read before OnEnable calls ResetScale, or the rest scale would be recorded as zero.
    currentScale = tr->localScale();
}

void AnimationPopup::OnEnable() {
    startAnimation = true;
    animationUp = true;
    ResetScale();
}

void AnimationPopup::ResetScale() { tr->SetLocalScale({0.0f, 0.0f, 0.0f}); }

void AnimationPopup::LateUpdate() {
    PopupAnimation();
    PopupUpAnimation();
    FadeAnimation();
}

bool AnimationPopup::Approach(Vec3 target, float dt, float speed) {
    Vec3 s = tr->localScale();
    s = s + (target - s) * Mathf::Clamp(dt * speed, 0.0f, 1.0f);
    // The blend above slows down near the target; this fixed step lands on it exactly, which lets
    // the comparison below come true. From 0 to 1 on all axes with dt * speed at 0.1, the blend
    // gives 0.1 and this step about 0.158.
    s = Vec3::MoveTowards(s, target, dt * speed);
    tr->SetLocalScale(s);
    return s == target;
}

void AnimationPopup::PopupAnimation() {
    if (Config::AnimationSettings::animationStyle != AnimationStyle::Popup || !startAnimation) return;
    // Unscaled time keeps the popup moving while the time scale is 0.
    float dt = Time::unscaledDeltaTime, k = Config::AnimationSettings::popupSpeed;
    if (animationUp) {
        // The first phase heads for the enlarged size, the second returns to the rest scale and
        // ends the animation.
        if (Approach(currentScale * Config::AnimationSettings::animationPopupScaleUp, dt, k)) animationUp = false;
    } else if (Approach(currentScale, dt, k)) {
        startAnimation = false;
        animationUp = true;
    }
}

void AnimationPopup::PopupUpAnimation() {
    if (Config::AnimationSettings::animationStyle != AnimationStyle::PopupUpOnly || !startAnimation || !animationUp)
        return;
    if (Approach(currentScale, Time::unscaledDeltaTime, Config::AnimationSettings::popupSpeed)) startAnimation = false;
}

void AnimationPopup::FadeAnimation() {
    // A fade style should fade: the element stands at its rest scale at once and its alpha
    // rises from 0 at the full-screen fade-in speed.
    if (Config::AnimationSettings::animationStyle != AnimationStyle::Fade || !startAnimation) return;
    CanvasGroup* group = fadeGroup.get();
    if (!group) {
        group = gameObject()->GetComponent<CanvasGroup>();
        if (!group) group = gameObject()->AddComponent<CanvasGroup>();
        fadeGroup = group;
    }
    if (animationUp) {
        // Runs on the first frame alone and undoes the zero scale from OnEnable, since this style
        // animates just the alpha.
        tr->SetLocalScale(currentScale);
        group->alpha = 0.0f;
        animationUp = false;
    }
    group->alpha =
        Mathf::MoveTowards(group->alpha, 1.0f, Time::unscaledDeltaTime * Config::AnimationSettings::fadeInSpeed);
    if (group->alpha >= 1.0f) {
        startAnimation = false;
        animationUp = true;
    }
}

}  // namespace ui_kit
