/*
 * Takes a pickup out of play in a single call and hands its power to the caller.
 */
#include "PowerUpScript.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

using engine::Collider;
using engine::MeshRenderer;
using engine::ParticleSystem;

PowerUpScript::Type PowerUpScript::Collect() {
    collected_ = true;
    // Each reference may be empty; a missing one skips just its own step.
    if (Collider* c = col.get()) c->SetEnabled(false);
    if (MeshRenderer* m = mr.get()) m->SetEnabled(false);
    if (ParticleSystem* p = psIdle.get()) p->Stop();
    if (ParticleSystem* p = psCollect.get()) p->Play();
    return type;
}
