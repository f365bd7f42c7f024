/*
 * Deactivates its own object on Start when DebugScript::env is false.
 */
#include "EnvCheck.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/DebugScript.h"

void EnvCheck::Start() {
    if (!DebugScript::env) gameObject()->SetActive(false);
}
