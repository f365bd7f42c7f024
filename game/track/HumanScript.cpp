#include "HumanScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/math/Vec3.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/PlayerScript.h"
#include "game/gameplay/Settings.h"

using engine::Animator;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Random;
using engine::Ref;
using engine::Time;
using engine::Vec3;

void HumanScript::Start() {
    tr_ = transform();
    start_ = transform()->position();
    alive = true;
    health = kHealth;
    // A random phase, so that neighbours do not move in step.
    if (Animator* a = anim.get()) a->Play("Idle", 0, Random::Range(0.0f, 1.0f));
    transform()->SetLocalScale(transform()->localScale() * Random::Range(1.0f, 1.25f));
    ShowFigureUnlessPickup();
}

void HumanScript::ShowFigureUnlessPickup() {
    // In the element mode a pickup stands in for the figure; until a fusion shows one (and for
    // a Human fusion, which has none) the figure itself stays, or the player would run past
    // humans they cannot see.
    GameObject* figure = human.get();
    if (!figure) return;
    bool pickupShown = false;
    for (const Ref<GameObject>* p : {&fire, &water, &light, &heart})
        if (GameObject* go = p->get(); go && go->activeSelf()) pickupShown = true;
    figure->SetActive(!(Settings::collectElement && pickupShown));
}

void HumanScript::ActivEle() {
    if (!Settings::collectElement) return;
    PlayerScript* player = PlayerScript::scr.get();
    if (!player || player->myFusions.size() < 2) return;
    GameObject* pickup = nullptr;
    switch (player->myFusions[1]) {
        case PortalFusion::Fire:
            pickup = fire.get();
            break;
        case PortalFusion::Heart:
            pickup = heart.get();
            break;
        case PortalFusion::Thunder:
            pickup = light.get();
            break;
        case PortalFusion::Water:
            pickup = water.get();
            break;
        default:
            break;
    }
    if (pickup) pickup->SetActive(true);
    ShowFigureUnlessPickup();
}

Vec3 HumanScript::GetPosition() const { return transform()->position(); }

void HumanScript::Die() {
    alive = false;
    if (ParticleSystem* p = ps.get()) {
        p->transform()->SetParent(nullptr, true);
        p->Play();
    }
    gameObject()->SetActive(false);
}

void HumanScript::Magnet() {
    if (t_ >= 1.0f) return;
    t_ += Time::deltaTime * 5.0f;
    PlayerScript* player = PlayerScript::scr.get();
    if (!player || !player->tr) return;
    transform()->SetPosition(Vec3::Lerp(start_, player->tr->position(), t_));
}
