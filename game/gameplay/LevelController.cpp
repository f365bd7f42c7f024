#include "LevelController.h"

#include "engine/core/GameObject.h"
#include "game/track/HumanScript.h"

void LevelController::Start() {
    humans.clear();
    // Only the humans standing at the level's start take part in the magnet and the portals.
    for (HumanScript* h : gameObject()->GetComponentsInChildren<HumanScript>(false)) humans.push_back(h);
}
