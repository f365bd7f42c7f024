/*
 * Awake makes sure a CanvasGroup exists, OnEnable sets its alpha to zero and arms the fade, and
 * LateUpdate raises the alpha a little each frame.
 */
#include "ImageFadeIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/Config.h"

using engine::CanvasGroup;
using engine::RectTransform;
using engine::Screen;
using engine::Time;
namespace Mathf = engine::Mathf;

namespace ui_kit {

void ImageFadeIn::Awake() {
    CanvasGroup* group = gameObject()->GetComponent<CanvasGroup>();
    // Without a group there is nothing to fade; add one rather than fail on every frame.
    if (!group) group = gameObject()->AddComponent<CanvasGroup>();
    canvasGroup = group;
    SetSize();
}

void ImageFadeIn::SetSize() {
    if (auto* rt = gameObject()->GetComponent<RectTransform>())
        rt->SetSize({2.0f * static_cast<float>(Screen::width), 2.0f * static_cast<float>(Screen::height)});
}

void ImageFadeIn::OnEnable() {
    // With the setting off, the alpha stays as it was.
    if (!Config::AnimationSettings::animationFadeInOn) return;
    if (CanvasGroup* g = canvasGroup.get()) g->alpha = 0.0f;
    animationStart = true;
}

void ImageFadeIn::LateUpdate() {
    if (!animationStart) return;
    // Unscaled time lets the fade run while the game is paused by its time scale. At a fadeInSpeed
    // of 2, a 0.02 s frame adds 0.04, and MoveTowards stops at 1.
    if (CanvasGroup* g = canvasGroup.get())
        g->alpha = Mathf::MoveTowards(g->alpha, 1.0f, Time::unscaledDeltaTime * Config::AnimationSettings::fadeInSpeed);
}

}  // namespace ui_kit
