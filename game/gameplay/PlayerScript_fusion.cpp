// The character's forms: the pair of fusion slots chooses the record, health chooses the
// monster stage, and the top stage of an elemental form turns the world into its zone.
#include <string>

#include "DebugScript.h"
#include "GameManager.h"
#include "LevelController.h"
#include "PlayerScript.h"
#include "PortalScript.h"
#include "PortalTrigger.h"
#include "RunRules.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Audio.h"
#include "engine/render/ParticleSystem.h"
#include "game/environment/EnvParticle.h"
#include "game/environment/ZoneChanger.h"
#include "game/shell/SA.h"
#include "game/track/HumanScript.h"
#include "services/Services.h"

using engine::Animator;
using engine::Audio;
using engine::Collider;
using engine::GameObject;
using engine::ParticleSystem;
using engine::SoundCue;

namespace {
Animator* SkinAnimator(GameObject* skin) { return skin ? skin->GetComponentInChildren<Animator>(true) : nullptr; }

void ChangeZone(ZoneChanger::Zone z, bool direct) {
    if (ZoneChanger* zc = ZoneChanger::scr.get()) zc->ChangeZone(z, direct);
}

// The element effect that belongs to a second slot (none for the human form).
EnvParticle* ElementEffect(PortalFusion f) {
    GameManager* gm = GameManager::scr.get();
    if (!gm) return nullptr;
    switch (f) {
        case PortalFusion::Fire:
            return gm->fireEffet.get();
        case PortalFusion::Thunder:
            return gm->erdeEffet.get();
        case PortalFusion::Heart:
        case PortalFusion::Water:
            return gm->waterEffet.get();
        default:
            return nullptr;
    }
}

bool ElementZone(PortalFusion f, ZoneChanger::Zone& z) {
    switch (f) {
        case PortalFusion::Fire:
            z = ZoneChanger::Zone::Fire;
            return true;
        case PortalFusion::Thunder:
            z = ZoneChanger::Zone::Erde;
            return true;
        case PortalFusion::Heart:
        case PortalFusion::Water:
            z = ZoneChanger::Zone::Water;
            return true;
        default:
            return false;
    }
}
}  // namespace

void PlayerScript::CreateVariations() {
    for (int a = 0; a < kPortalFusionCount; ++a) {
        for (int b = a; b < kPortalFusionCount; ++b) {
            Fusion r;
            r.fus1 = static_cast<PortalFusion>(a);
            r.fus2 = static_cast<PortalFusion>(b);
            r.name = std::string(PortalFusionName(r.fus1)) + "+" + PortalFusionName(r.fus2);
            bool known = false;
            for (const Fusion& f : fusion) known = known || f.name == r.name;
            if (!known) fusion.push_back(std::move(r));
        }
    }
}

void PlayerScript::CheckFusion() {
    monsterStage.reset();
    if (myFusions.size() < 2) return;
    for (Fusion& r : fusion) {
        for (int k = static_cast<int>(r.skin.size()) - 1; k >= 0; --k) {
            GameObject* skin = r.skin[static_cast<size_t>(k)].get();
            if (skin) skin->SetActive(false);
            if (r.fus1 != myFusions[0] || r.fus2 != myFusions[1]) continue;
            currentFus = r;
            // A human form always starts over at 5 health.
            if (myFusions[1] == PortalFusion::Human) SetHealth(RunRules::kHumanFormHealth - health);
            if (skin && !monsterStage && health >= 25 * k) {
                monsterStage = k;
                skin->SetActive(true);
                anim = SkinAnimator(skin);
                Move(SA::Hide::isGame);
            }
        }
    }
    // The human form's health reset lets the stage check show its skin before the loop has
    // reached the lower indices, and the loop then hides it again; the chosen stage's skin must
    // end up visible.
    if (currentFus && monsterStage && *monsterStage >= 0 &&
        *monsterStage < static_cast<int32_t>(currentFus->skin.size()))
        if (GameObject* shown = currentFus->skin[static_cast<size_t>(*monsterStage)].get()) shown->SetActive(true);
}

void PlayerScript::CheckStage() {
    if (!currentFus) return;
    std::optional<int32_t> s;
    if (health >= 0 && health < DebugScript::mid)
        s = 0;
    else if (health >= DebugScript::mid && health < DebugScript::final)
        s = 1;
    else if (health >= DebugScript::final)
        s = 2;

    const PortalFusion second = myFusions.size() > 1 ? myFusions[1] : PortalFusion::Human;
    if (s && *s < 2 && s != monsterStage) {
        ChangeZone(ZoneChanger::Zone::Normal, true);
        if (EnvParticle* e = ElementEffect(second)) e->Aktiv(false);
    }
    if (s && *s == 2 && s != monsterStage) {
        ZoneChanger::Zone z;
        if (ElementZone(second, z)) {
            ChangeZone(z, false);
            if (EnvParticle* e = ElementEffect(second)) e->Aktiv(true);
        }
    }
    if (s == monsterStage) return;

    if (Animator* a = anim.get()) {
        run = a->GetFloat("run");
        attack = a->GetBool("attack");
        collect = a->GetBool("collect");
        die = a->GetBool("die");
    }
    for (size_t i = 0; i < currentFus->skin.size(); ++i) {
        GameObject* skin = currentFus->skin[i].get();
        const bool show = s && static_cast<int32_t>(i) == *s;
        if (skin) skin->SetActive(show);
        if (!show) continue;
        if (SA::Hide::isGame)
            if (ParticleSystem* p = psFusion.get()) {
                const float size = 1.25f + 0.5f * static_cast<float>(*s);
                p->transform()->SetLocalScale({size, size, size});
                p->Play();
            }
        monsterStage = s;
        anim = SkinAnimator(skin);
        if (Animator* a = anim.get()) {
            a->Rebind();
            a->SetFloat("run", run);
            a->SetBool("attack", attack);
            a->SetBool("collect", collect);
            a->SetBool("die", die);
        }
    }
}

void PlayerScript::PortalPass(Collider& other) {
    GameObject* go = other.gameObject();
    PortalTrigger* gate = go->GetComponent<PortalTrigger>();
    if (!gate) return;
    PortalScript* portal = go->GetComponentInParent<PortalScript>();
    // The first gate passed spends the portal, even when the character meets two of its gates
    // in the same physics step.
    if (!portal || !portal->activ) return;
    SA::PlayHaptic(HapticKind::MediumImpact);
    Audio::Play(SoundCue::Portal);
    for (PortalTrigger* t : portal->gameObject()->GetComponentsInChildren<PortalTrigger>(false)) t->Vanish();

    if (fusionCollect == 0) fusionCollect = 1;
    if (!myFusions.empty()) myFusions[static_cast<size_t>(fusionCollect) % myFusions.size()] = gate->fusion;
    CheckFusion();

    if (ParticleSystem* p = psFusion.get()) {
        // Records are expected to cover every pair with a skin 0; a form without one bursts at
        // the smallest size instead of guessing a stage.
        const float size = 1.25f + static_cast<float>(monsterStage.value_or(0));
        p->transform()->SetLocalScale({size, size, size});
        p->Play();
    }
    if (GameManager* gm = GameManager::scr.get())
        if (LevelController* level = gm->lvl.get())
            for (const auto& h : level->humans)
                if (HumanScript* human = h.get()) human->ActivEle();
    portal->activ = false;
    Services::analytics().NewDesignEvent(std::string("God:") + PortalFusionName(gate->fusion));
}
