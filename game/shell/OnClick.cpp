#include "OnClick.h"

#include "SA.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

void OnClick::Update() {
    if (SA::Hide::isGame || !Input::GetMouseButtonDown(0)) return;
    if (EventSystem::IsPointerOverUI()) return;
    SA::StartGame();
}
