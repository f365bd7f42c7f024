#include "OnClick.h"

#include "SA.h"
#include "engine/input/Input.h"
#if __has_include("engine/ui/EventSystem.h")
#include "engine/ui/EventSystem.h"
#define VALTORIS_SHELL_HAS_EVENT_SYSTEM 1
#endif

namespace {
bool PointerOverUI() {
#ifdef VALTORIS_SHELL_HAS_EVENT_SYSTEM
    return EventSystem::IsPointerOverUI();
#else
    return false;
#endif
}
}  // namespace

void OnClick::Update() {
    if (SA::Hide::isGame || !Input::GetMouseButtonDown(0)) return;
    if (PointerOverUI()) return;
    SA::StartGame();
}
