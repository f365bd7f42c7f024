/*
 * Animates the alpha of a cover image and reports each running fade through
 * LoadScript::maxOperation. StartFade raises that count and sets the direction, and Update moves
 * alpha until it reaches the target, then lowers the count. Awake hands the event and the start
 * call to ShellLinks.
 */
#include "Fade.h"

#include "Config.h"
#include "LoadScript.h"
#include "ShellLinks.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"

using engine::Event;
using engine::Image;
using engine::Time;
namespace Mathf = engine::Mathf;

void Fade::Awake() {
    ShellLinks::fadeEvent.Set(this, [this] { return &unityEvent; });
    ShellLinks::fadeStart.Set(this, [this](bool fade) { StartFade(fade); });
}

void Fade::OnEnable() {
    scr = this;
    // Looked up before StartFade, which writes the starting alpha through it.
    image = gameObject()->GetComponent<Image>();
    StartFade(true);
}

void Fade::StartFade(bool fade) {
    LoadScript::maxOperation += 1;
    fadeTo0 = fade;
    alpha = fade ? 1.0f : 0.0f;
    if (Image* img = image.get()) {
        color = img->color;
        color.a = alpha;
        img->color = color;
    }
    animate = true;
}

void Fade::Update() {
    if (!animate) return;
    float target = fadeTo0 ? 0.0f : 1.0f;
    alpha = Mathf::MoveTowards(alpha, target, Time::unscaledDeltaTime * Config::AnimationSettings::fadeSceneSpeed);
    Image* img = image.get();
    color.a = alpha;
    if (img) img->color = color;
    // An exact comparison works because MoveTowards returns the target itself once it is within
    // one step.
    if (alpha != target) return;
    if (fadeTo0) {
        animate = false;
        if (img) img->raycastTarget = false;
        LoadScript::maxOperation -= 1;
        return;
    }
    // The listeners may load a scene or start another fade; they are taken out first so a
    // listener added by one of them waits for the next fade out.
    Event<> done = std::move(unityEvent);
    unityEvent.RemoveAllListeners();
    // Cleared before the listeners run: one that calls StartFade sets it again, and clearing it
    // afterwards would freeze that fade.
    animate = false;
    if (img) img->raycastTarget = true;
    LoadScript::maxOperation -= 1;
    done.Invoke();
}

void Fade::OnDestroy() { LoadScript::maxOperation -= 1; }
