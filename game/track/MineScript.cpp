#include "MineScript.h"

#include "MinusScript.h"
#include "SwayScript.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/PlayerScript.h"

using engine::Collider;
using engine::MeshRenderer;
using engine::ParticleSystem;

void MineScript::OnTriggerEnter(Collider& other) {
    // Several colliders of the character may arrive in one step; the mine fires once.
    if (activ_ || !other.CompareTag("Player")) return;
    activ_ = true;
    // The explosion plays where the mine went off.
    if (SwayScript* sway = SwayScript::Of(*gameObject())) sway->Hold();
    if (MeshRenderer* m = mesh.get()) m->SetEnabled(false);
    if (Collider* c = collder.get()) c->SetEnabled(false);
    if (ParticleSystem* p = ps.get()) p->Play();
    PlayerScript* player = PlayerScript::scr.get();
    if (!player) return;
    if (MinusScript* popup = player->minusScript.get()) popup->Minus(kDamage);
    player->SetHealth(-kDamage);
}
