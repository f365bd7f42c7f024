/*
 * Compares each animation event's name with "AnimAttack" and, on a match, calls PlayerScript's
 * live instance.
 */
#include "AnimHandler.h"

#include "game/gameplay/PlayerScript.h"

void AnimHandler::AnimAttack() {
    if (PlayerScript* player = PlayerScript::scr.get()) player->AnimAttack();
}

void AnimHandler::OnAnimationEvent(const std::string& functionName) {
    if (functionName == "AnimAttack") AnimAttack();
}
