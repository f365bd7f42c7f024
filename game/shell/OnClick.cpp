#include "OnClick.h"

#include "GameScript.h"
#include "SA.h"
#include "engine/input/Input.h"
#include "engine/math/Vec2.h"
#include "engine/ui/EventSystem.h"

using engine::EventSystem;
using engine::Input;
using engine::Vec2;

bool OnClick::Waiting() {
    // Between a level's end and its result (the end delay) a tap would start the old level again
    // on a finished run, and send a second progression start before the first one's outcome.
    return !SA::Hide::isGame && !GameScript::EndPending();
}

void OnClick::Update() {
    if (!Input::GetMouseButtonDown(0) || !Waiting() || EventSystem::IsPointerOverUI()) return;
    SA::StartGame();
}

bool OnClick::TapStarts(Vec2 screenPoint) { return Waiting() && !EventSystem::RaycastObject(screenPoint); }
