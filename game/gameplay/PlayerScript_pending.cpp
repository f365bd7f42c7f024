// PLACEHOLDERS, NOT THE GAME'S BEHAVIOUR.
//
// Minimal bodies of the character's operations that live in other files, so that the run
// controller links and plays before they land:
//   - PlayerScript_fusion.cpp   (track engineer): CheckFusion, CheckStage, CreateVariations,
//                               PortalPass
//   - PlayerScript_contacts.cpp (track engineer): OnTriggerEnter, OnTriggerExit, Attack,
//                               SetAttackSpeed, CollectTime, OnSpike, SpikeDamage, ActivPower,
//                               MagnetTime, CheckMagnet, CheckFever, FeverTime, AnimAttack
//   - PlayerScript_tackle.cpp   (finale engineer): TackleMode, TapTackle, LoseTackleSpeed,
//                               CheckPlayerDist, TackleFrame, TackleStep, HitEndEnemy
//
// When you implement a function in your own file, DELETE it here in the same edit, so the
// tree always links. When the last one is gone, delete this file.
//
// CheckFusion and CheckStage below are the skin-and-health part only (no zones, effects or
// haptics), because the character's creation depends on them: the human form resets health to
// 5 before the starting health is added.
#include "PlayerScript.h"

#include "DebugScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/shell/SA.h"

void PlayerScript::CheckFusion() {
    monsterStage.reset();
    if (myFusions.size() < 2) return;
    for (Fusion& r : fusion) {
        for (int k = static_cast<int>(r.skin.size()) - 1; k >= 0; --k) {
            GameObject* skin = r.skin[static_cast<size_t>(k)].get();
            if (skin) skin->SetActive(false);
            if (r.fus1 != myFusions[0] || r.fus2 != myFusions[1]) continue;
            currentFus = r;
            if (myFusions[1] == PortalFusion::Human) SetHealth(5 - health);
            if (skin && !monsterStage && health >= 25 * k) {
                monsterStage = k;
                skin->SetActive(true);
                anim = skin->GetComponentInChildren<Animator>(true);
                Move(SA::Hide::isGame);
            }
        }
    }
}

void PlayerScript::CheckStage() {
    if (!currentFus) return;
    std::optional<int32_t> s;
    if (health >= 0 && health < DebugScript::mid) s = 0;
    else if (health >= DebugScript::mid && health < DebugScript::final) s = 1;
    else if (health >= DebugScript::final) s = 2;
    if (s == monsterStage) return;
    for (size_t i = 0; i < currentFus->skin.size(); ++i) {
        GameObject* skin = currentFus->skin[i].get();
        bool show = s && static_cast<int32_t>(i) == *s;
        if (skin) skin->SetActive(show);
        if (!show) continue;
        monsterStage = s;
        anim = skin ? skin->GetComponentInChildren<Animator>(true) : nullptr;
    }
}

void PlayerScript::CreateVariations() {}
void PlayerScript::PortalPass(Collider&) {}

void PlayerScript::OnTriggerEnter(Collider&) {}
void PlayerScript::OnTriggerExit(Collider&) {}
void PlayerScript::Attack() {}
bool PlayerScript::SetAttackSpeed() { return false; }
void PlayerScript::CollectTime() {}
void PlayerScript::OnSpike() {}
void PlayerScript::SpikeDamage() {}
void PlayerScript::ActivPower(PowerUpType p) { power = p; }
void PlayerScript::MagnetTime() {}
void PlayerScript::CheckMagnet() {}
void PlayerScript::CheckFever() {}
void PlayerScript::FeverTime() {}
void PlayerScript::AnimAttack() {}

void PlayerScript::TackleMode() {}
void PlayerScript::TapTackle() {}
void PlayerScript::LoseTackleSpeed() {}
void PlayerScript::CheckPlayerDist() {}
void PlayerScript::TackleFrame() {}
void PlayerScript::TackleStep() {}
void PlayerScript::HitEndEnemy(Collider&) {}
