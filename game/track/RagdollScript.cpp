/*
 * Keeps a list of the rigid bodies under its object and switches or launches them together.
 * Ragdoll and Velocity both make sure Collect has run, so either may be called before Start.
 */
#include "RagdollScript.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"

using engine::Animator;
using engine::Ref;
using engine::Rigidbody;
using engine::Vec3;

void RagdollScript::Collect() {
    // Start collects again after an early call; clearing first keeps bodies from being listed
    // twice.
    rbs.clear();
    for (Rigidbody* rb : gameObject()->GetComponentsInChildren<Rigidbody>(true)) rbs.push_back(rb);
    collected_ = true;
}

void RagdollScript::Start() {
    Collect();
    // Applies the editor value, or the state an earlier Ragdoll call stored, so that call is not
    // undone.
    Ragdoll(ragdoll);
}

bool RagdollScript::Ignored(const Rigidbody* rb) const {
    return std::any_of(ignore.begin(), ignore.end(), [rb](const Ref<Rigidbody>& r) { return r.get() == rb; });
}

void RagdollScript::Ragdoll(bool on) {
    // A hit can come in the very frame the enemy was spawned, before Start found the bodies.
    if (!collected_) Collect();
    ragdoll = on;
    if (Animator* animator = gameObject()->GetComponentInChildren<Animator>(true)) animator->SetEnabled(!on);
    for (const Ref<Rigidbody>& ref : rbs) {
        Rigidbody* rb = ref.get();
        if (!rb || Ignored(rb)) continue;
        if (on) rb->gameObject()->SetActive(true);
        rb->SetIsKinematic(!on);
    }
}

void RagdollScript::Velocity(Vec3 vel) {
    if (!collected_) Collect();
    for (const Ref<Rigidbody>& ref : rbs) {
        Rigidbody* rb = ref.get();
        if (!rb || Ignored(rb)) continue;
        // Just the bodies change here; the animator and the ragdoll flag stay as Ragdoll left
        // them.
        rb->SetIsKinematic(false);
        rb->SetVelocity(vel);
    }
}
