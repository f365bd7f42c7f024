/*
 * One flag, set by Aktiv, gates the move in Update, so a switched-off effect stays where it was
 * last placed.
 */
#include "EnvParticle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/PlayerScript.h"

using engine::ParticleSystem;
using engine::Transform;
using engine::Vec3;

void EnvParticle::Start() { tr_ = transform(); }

void EnvParticle::Aktiv(bool a) {
    // Set before the effect is looked up, so the object follows even when no particle system is
    // assigned.
    follow_ = a;
    if (ParticleSystem* p = ps.get()) {
        if (a)
            p->Play();
        else
            p->Stop();
    }
}

void EnvParticle::Update() {
    if (!follow_) return;
    PlayerScript* player = PlayerScript::scr.get();
    Transform* t = tr_.get();
    // Far below the character: the effect rises from under the track.
    if (player && player->tr && t) t->SetPosition(player->tr->position() - Vec3::up() * 30.0f);
}
