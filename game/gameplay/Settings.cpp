#include "Settings.h"

#include "engine/input/Input.h"

void Settings::Awake() {
    if (tuning.adjusted) return;
    // Drags are measured against a 720-pixel-wide phone so every screen steers alike.
    mul = Screen::width > 0 ? 720.0f / static_cast<float>(Screen::width) : 0.0f;
    sens = sens / 40.0f;
    tuning.adjusted = true;
}

float Settings::DragSteering(float previous) {
    if (Input::touchCount() == 0) return 0.0f;
    Touch touch = Input::GetTouch(0);
    // A finger resting on the glass keeps the last steering value: the character keeps sliding
    // until the finger moves again or is lifted.
    if (touch.phase != TouchPhase::Moved) return previous;
    return touch.deltaPosition.x * mul * sens;
}

void Settings::ResetDefaults() { tuning = {}; }
