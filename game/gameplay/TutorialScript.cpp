/*
 * Shows one gesture prompt at a time and fades its canvas group in or out. StartTutorial only
 * records the prompt and the fade direction; Update then moves the alpha a step per frame and
 * clears the fade flag on arrival. Creation starts the first prompt, and a callback lets the shell
 * request None.
 */
#include "TutorialScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/shell/SA.h"
#include "game/shell/ShellLinks.h"

using engine::Animator;
using engine::CanvasGroup;
using engine::GameObject;
using engine::Text;
using engine::Time;
namespace Mathf = engine::Mathf;

const char* TutorialScript::PromptText(Tutorial tut) {
    switch (tut) {
        case Tutorial::Tap:
            return "TAP! TAP! TAP!";
        case Tutorial::Drag:
            return "DRAG TO MOVE";
        case Tutorial::DragLR:
            return SA::Hide::isGame ? "DRAG TO CONTROL" : "DRAG TO MOVE";
        case Tutorial::SwipeR:
            return "SWIPE RIGHT";
        case Tutorial::SwipeL:
            return "SWIPE LEFT";
        default:
            return "";
    }
}

const char* TutorialScript::FingerState(Tutorial tut) {
    switch (tut) {
        case Tutorial::Tap:
            return "Tap";
        case Tutorial::Drag:
            return "Drag";
        case Tutorial::DragLR:
            return "DragLR";
        case Tutorial::SwipeR:
            return "SwipeR";
        case Tutorial::SwipeL:
            return "SwipeL";
        default:
            return "";
    }
}

void TutorialScript::Awake() {
    scr = this;
    cg_ = gameObject()->GetComponent<CanvasGroup>();
    ShellLinks::tutorialNone.Set(this, [this] { StartTutorial(Tutorial::None); });
    StartTutorial(Tutorial::DragLR);
}

void TutorialScript::StartTutorial(Tutorial tut) {
    currentTutorial = tut;
    if (tut == Tutorial::None) {
        fadeIn_ = false;
        fade_ = true;
        return;
    }
    // A value outside Tap to SwipeL stops here with the fade flags untouched, so a fade under way
    // carries on.
    const int v = static_cast<int>(tut);
    if (v < 1 || v > 5) return;
    fadeIn_ = true;
    fade_ = true;
    if (Text* t = txt.get()) {
        t->gameObject()->SetActive(true);
        t->text = PromptText(tut);
    }
    if (GameObject* f = objFinger.get()) f->SetActive(true);
    if (Animator* a = animFinger.get()) a->Play(FingerState(tut));
}

void TutorialScript::Update() {
    if (!fade_) return;
    CanvasGroup* g = cg_.get();
    // With no group to fade, the flag is dropped so that fading() does not stay true.
    if (!g) {
        fade_ = false;
        return;
    }
    const float target = fadeIn_ ? 1.0f : 0.0f;
    // At 6 alpha units per second a full fade takes about 0.17 s. A switch in mid-fade turns round
    // from the current alpha, without a jump.
    g->alpha = Mathf::MoveTowards(g->alpha, target, Time::deltaTime * 6.0f);
    // The exact comparison relies on MoveTowards landing on the target instead of passing it.
    if (g->alpha == target) fade_ = false;
}
