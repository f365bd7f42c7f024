/*
 * StartWind and StopWind switch both the particles and the flag that lets Update move the object;
 * Update copies the rig's position plus a fixed offset, without turning with the rig, and needs
 * the transform Start stores.
 */
#include "WindScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/CameraScript.h"

using engine::ParticleSystem;
using engine::Transform;

void WindScript::Awake() { scr = this; }

void WindScript::Start() { tr_ = transform(); }

void WindScript::StartWind() {
    on_ = true;
    if (ParticleSystem* p = ps.get()) p->Play();
}

void WindScript::StopWind() {
    on_ = false;
    if (ParticleSystem* p = ps.get()) p->Stop();
}

void WindScript::Update() {
    if (!on_) return;
    CameraScript* rig = CameraScript::scr.get();
    Transform* t = tr_.get();
    if (rig && t) t->SetPosition(rig->transform()->position() + offset_);
}
