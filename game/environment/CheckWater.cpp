/*
 * Ends the run through the published player when a collider tagged "Water" is entered; without a
 * player nothing happens.
 */
#include "CheckWater.h"

#include "engine/physics/Collider.h"
#include "game/gameplay/PlayerScript.h"

using engine::Collider;

void CheckWater::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Water")) return;
    if (PlayerScript* player = PlayerScript::scr.get()) player->Die();
}
