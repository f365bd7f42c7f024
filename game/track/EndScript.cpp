/*
 * Awake publishes the instance; OnDestroy withdraws it only if still current.
 */
#include "EndScript.h"

void EndScript::Awake() { scr = this; }

void EndScript::OnDestroy() {
    if (scr == this) scr = nullptr;
}
