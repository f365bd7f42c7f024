#include "Settings.h"

#include "engine/input/Input.h"
#include "engine/input/Touch.h"

using engine::Input;
using engine::Screen;
using engine::Touch;
using engine::TouchPhase;

void Settings::Awake() {
    if (tuning.adjusted) return;
    // Drags are measured against a 720-pixel-wide phone so every screen steers alike.
    mul = Screen::width > 0 ? 720.0f / static_cast<float>(Screen::width) : 0.0f;
    sens = sens / 40.0f;
    tuning.adjusted = true;
}

float Settings::DragSteering(float previous) {
    if (Input::touchCount() == 0) {
        tuning.steeringFinger = -1;
        return 0.0f;
    }
    Touch touch = Input::GetTouch(0);
    // The first finger down steers. When it lifts while another stays, that one steers from its
    // own movement on: from rest, as if it had just touched, and never by the lifted finger's
    // last slide or by the gap between the two fingers.
    if (touch.fingerId != tuning.steeringFinger) {
        bool handOver = tuning.steeringFinger >= 0;
        tuning.steeringFinger = touch.fingerId;
        if (handOver && touch.phase != TouchPhase::Moved) return 0.0f;
    }
    // A finger resting on the glass keeps the last steering value: the character keeps sliding
    // until the finger moves again or is lifted.
    if (touch.phase != TouchPhase::Moved) return previous;
    return touch.deltaPosition.x * mul * sens;
}

void Settings::ResetDefaults() { tuning = {}; }
