#include "LevelController.h"

#include "engine/core/GameObject.h"

#if __has_include("game/track/HumanScript.h")
#include "game/track/HumanScript.h"
#define VALTORIS_RUN_HAS_HUMANS 1
#endif

void LevelController::Start() {
    humans.clear();
#ifdef VALTORIS_RUN_HAS_HUMANS
    // Only the humans standing at the level's start take part in the magnet and the portals.
    for (HumanScript* h : gameObject()->GetComponentsInChildren<HumanScript>(false)) humans.push_back(h);
#endif
}
