/*
 * Runs the press animation as a small state machine driven by pointer events: a press starts it, a
 * release turns its direction, and LateUpdate moves the scale until it is back at rest. Clicks
 * take a separate path through CallFunction and do not wait for the animation.
 */
#include "ButtonClick.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/platform/Audio.h"
#include "engine/ui/PointerEventData.h"
#include "game/shell/Config.h"
#include "game/shell/SA.h"

using engine::Audio;
using engine::PointerEventData;
using engine::SoundCue;
using engine::Time;
using engine::Vec3;

namespace ui_kit {

void ButtonClick::Start() { tr = transform(); }

void ButtonClick::OnEnable() { firstDown = false; }

void ButtonClick::OnPointerDown(PointerEventData&) {
    if (!tr) tr = transform();
    // The rest scale is taken at the first press after each enable, so a scale set while the
    // button was hidden is respected.
    if (!firstDown) {
        currentScale = tr->localScale();
        // Later presses skip this, because one that lands while the button is still growing back
        // would record a squashed scale as the rest scale.
        firstDown = true;
    }
    animateUp = false;
    startAnimate = true;
    SA::PlayHaptic(HapticKind::LightImpact);
    Audio::Play(SoundCue::Tap);
}

void ButtonClick::OnPointerUp(PointerEventData&) { animateUp = true; }

void ButtonClick::OnPointerClick(PointerEventData&) { CallFunction(); }

void ButtonClick::CallFunction() {
    // Tested before anything else, so a spent button gives no click haptic either.
    if (oneTime && once) return;
    onClick.Invoke();
    SA::PlayHaptic(HapticKind::MediumImpact);
    once = true;
}

void ButtonClick::LateUpdate() {
    if (!startAnimate || !tr) return;
    float step = 3.0f * Time::unscaledDeltaTime;
    if (!animateUp) {
        Vec3 target = currentScale * Config::AnimationSettings::animationPopupScaleDown;
        tr->SetLocalScale(Vec3::MoveTowards(tr->localScale(), target, step));
        // While held, the animation stays active at the squashed scale and waits for the release.
        return;
    }
    Vec3 s = Vec3::MoveTowards(tr->localScale(), currentScale, step);
    tr->SetLocalScale(s);
    // The exact comparison relies on MoveTowards landing on the target itself in its last step.
    if (s == currentScale) {
        startAnimate = false;
        animateUp = false;
    }
}

}  // namespace ui_kit
