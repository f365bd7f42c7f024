#include "OnClick.h"

#include "GameScript.h"
#include "SA.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

void OnClick::Update() {
    if (SA::Hide::isGame || !Input::GetMouseButtonDown(0)) return;
    // Between a level's end and its result (the end delay) a tap would start the old level again
    // on a finished run, and send a second progression start before the first one's outcome.
    if (GameScript::EndPending()) return;
    if (EventSystem::IsPointerOverUI()) return;
    SA::StartGame();
}
