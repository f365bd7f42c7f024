/*
 * Polls the distance to the character and raises the spikes once, after which aktiv_ ends the
 * checks.
 */
#include "SpikeScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Vec3.h"
#include "game/gameplay/PlayerScript.h"

using engine::Animator;
using engine::Time;
using engine::Vec3;

// Distances are measured from this starting place, even if the object moves later.
void SpikeScript::Start() { pos_ = transform()->position(); }

void SpikeScript::Update() {
    if (aktiv_) return;
    t_ += Time::deltaTime;
    // Twice a second is often enough to notice an approaching character.
    if (t_ < 0.5f) return;
    t_ = 0.0f;
    PlayerScript* player = PlayerScript::scr.get();
    // With no character to measure, the next try comes half a second later.
    if (!player || !player->tr) return;
    if (Vec3::Distance(player->tr->position(), pos_) <= 15.0f) {
        if (Animator* a = anim.get()) a->SetBool("spike", true);
        aktiv_ = true;
    }
}
