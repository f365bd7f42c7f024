// What the character touches on the track, by the tag of the collider that enters its trigger
// volume, and the timers that run each frame for blows, collecting, spikes, the magnet and
// fever. All timers run on scaled frame time.
#include <algorithm>

#include "CameraScript.h"
#include "FeverScript.h"
#include "GameManager.h"
#include "LevelController.h"
#include "PlayerScript.h"
#include "RunRules.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Audio.h"
#include "engine/render/ParticleSystem.h"
#include "game/environment/WindScript.h"
#include "game/shell/SA.h"
#include "game/track/BuildingScript.h"
#include "game/track/HumanScript.h"
#include "game/track/MinusScript.h"
#include "game/track/PowerUpScript.h"

using engine::Animator;
using engine::Audio;
using engine::Collider;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Ref;
using engine::SoundCue;
using engine::Time;
using engine::Transform;
using engine::Vec3;

namespace {
constexpr float kFeverSeconds = RunRules::kFeverSeconds;
constexpr float kMagnetSeconds = RunRules::kMagnetSeconds;
constexpr float kMagnetRange = RunRules::kMagnetRange;
constexpr float kCollectSeconds = RunRules::kCollectSeconds;
constexpr float kSpikeInterval = RunRules::kSpikeInterval;

bool Contains(const std::vector<Ref<BuildingScript>>& list, const BuildingScript* b) {
    return std::any_of(list.begin(), list.end(), [b](const Ref<BuildingScript>& r) { return r.get() == b; });
}
}  // namespace

void PlayerScript::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (other.CompareTag("Building")) {
        BuildingScript* b = go->GetComponentInParent<BuildingScript>();
        if (!b) return;
        // In fever the whole group breaks at once, and the early return keeps the building out of
        // buildingList, so the character neither stops nor starts to attack.
        if (fever) {
            SA::PlayHaptic(HapticKind::MediumImpact);
            // A copy: breaking buildings must not disturb the walk over the group.
            const std::vector<Ref<BuildingScript>> group = b->allBuildings;
            for (const auto& member : group)
                if (BuildingScript* m = member.get()) m->DestroyDirect();
            return;
        }
        // The lookup goes up to the parent, so several colliders can lead to the same building;
        // the check keeps it in the list once.
        if (!Contains(buildingList, b)) buildingList.push_back(b);
        if (Animator* a = anim.get()) a->SetBool("attack", true);
        // Each entry restarts the time that BlowInterval reads, even when another building is
        // already being hit.
        timeOnBuilding = 0.0f;
        Move(false);
    } else if (other.CompareTag("Human")) {
        HumanScript* h = go->GetComponent<HumanScript>();
        if (!h) return;
        SA::PlayHaptic(HapticKind::LightImpact);
        Audio::Play(SoundCue::HumanCollected);
        h->Die();
        // SetHealth takes a change, not a new total: the person's health is added here, while
        // blows and spikes pass -1.
        SetHealth(h->health);
        // The timer is set, not added to, so people collected in quick succession hold the
        // animation until kCollectSeconds after the last one.
        colTime = kCollectSeconds;
        if (Animator* a = anim.get()) a->SetBool("collect", true);
    } else if (other.CompareTag("Portal")) {
        PortalPass(other);
    } else if (other.CompareTag("EnemyEnd")) {
        HitEndEnemy(other);
    } else if (other.CompareTag("Spikes")) {
        SpikeDamage();
        inSpike = true;
    } else if (other.CompareTag("PowerUp")) {
        if (PowerUpScript* p = go->GetComponent<PowerUpScript>()) ActivPower(p->Collect());
    }
}

void PlayerScript::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Building")) {
        BuildingScript* b = other.gameObject()->GetComponentInParent<BuildingScript>();
        // A building met only during fever was never listed, so leaving it must not touch the
        // animation or the movement.
        if (!b || !Contains(buildingList, b)) return;
        buildingList.erase(std::remove_if(buildingList.begin(), buildingList.end(),
                                          [b](const Ref<BuildingScript>& r) { return r.get() == b; }),
                           buildingList.end());
        // Running resumes only when no listed building is left: leaving one of two shrinks the
        // list to 1 and the attack goes on.
        if (buildingList.empty()) {
            if (Animator* a = anim.get()) a->SetBool("attack", false);
            Move(true);
        }
    } else if (other.CompareTag("Spikes")) {
        inSpike = false;
    }
}

// Advances the blow clock and returns true once per interval. Setting the clock to zero drops the
// overshoot: with an interval of 0.5, a clock at 0.52 gives a blow and restarts at 0, not at 0.02.
bool PlayerScript::SetAttackSpeed() {
    attackTime += Time::deltaTime;
    // Blows come faster the longer the character stands at the building.
    const float interval = RunRules::BlowInterval(timeOnBuilding);
    if (attackTime < interval) return false;
    attackTime = 0.0f;
    return true;
}

// SetAttackSpeed stands first in the test so that the clock advances on every call, even with no
// building touched; a beat that falls then is used up without a blow. A blow costs the character 1
// health and goes to the building entered last.
void PlayerScript::Attack() {
    if (!SetAttackSpeed() || buildingList.empty()) return;
    if (!buildingList.back()) return;
    SetHealth(-1);
    // The health change may have changed the list (death, a break); read it again.
    if (buildingList.empty()) return;
    if (BuildingScript* b = buildingList.back().get()) b->GetDamage(1);
}

void PlayerScript::AnimAttack() {
    if (ParticleSystem* p = psHit.get()) p->Play();
}

void PlayerScript::CollectTime() {
    if (colTime <= 0.0f) return;
    colTime -= Time::deltaTime;
    if (colTime <= 0.0f)
        if (Animator* a = anim.get()) a->SetBool("collect", false);
}

void PlayerScript::OnSpike() {
    if (!inSpike) return;
    spikeTime += Time::deltaTime;
    if (spikeTime > kSpikeInterval) {
        spikeTime = 0.0f;
        SpikeDamage();
    }
}

void PlayerScript::SpikeDamage() {
    if (MinusScript* popup = minusScript.get()) popup->Minus(1);
    SetHealth(-1);
}

// Zeroing powerTime starts the full duration again, so a second magnet taken early replaces the
// remaining time instead of adding to it.
void PlayerScript::ActivPower(PowerUpType p) {
    power = p;
    powerTime = 0.0f;
    if (p == PowerUpType::Magnet)
        if (ParticleSystem* ps = psMagnet.get()) ps->Play();
}

void PlayerScript::MagnetTime() {
    // An expired timer ends here, so the effect is stopped once, on the call that crosses the
    // limit; that call still pulls people in.
    if (powerTime >= kMagnetSeconds) return;
    if (power == PowerUpType::Magnet) {
        powerTime += Time::deltaTime;
        CheckMagnet();
    }
    if (powerTime >= kMagnetSeconds)
        if (ParticleSystem* ps = psMagnet.get()) ps->Stop();
}

void PlayerScript::CheckMagnet() {
    GameManager* gm = GameManager::scr.get();
    LevelController* level = gm ? gm->lvl.get() : nullptr;
    Transform* own = tr.get();
    if (!level || !own) return;
    const Vec3 here = own->position();
    for (const auto& ref : level->humans) {
        HumanScript* h = ref.get();
        if (h && h->alive && Vec3::Distance(h->GetPosition(), here) <= kMagnetRange) h->Magnet();
    }
}

void PlayerScript::CheckFever() {
    // onceFever stays set when FeverTime ends the fever, so health at or above the threshold does
    // not start a second one.
    if (fever || onceFever || health < RunRules::kFeverHealth) return;
    FeverScript* bar = FeverScript::scr.get();
    if (bar)
        if (GameObject* o = bar->obj.get()) o->SetActive(true);
    fever = true;
    onceFever = true;
    if (WindScript* wind = WindScript::scr.get()) wind->StartWind();
    CameraScript::SetCamera(CameraScript::CameraType::Fever);
}

void PlayerScript::FeverTime() {
    if (!fever) return;
    feverTime += Time::deltaTime;
    FeverScript* bar = FeverScript::scr.get();
    // The bar drains from 1 towards 0: at half of kFeverSeconds it gets 0.5, and the last call can
    // pass a value slightly below 0.
    if (bar) bar->SetFill(1.0f - feverTime / kFeverSeconds);
    if (feverTime < kFeverSeconds) return;
    fever = false;
    if (WindScript* wind = WindScript::scr.get()) wind->StopWind();
    if (bar)
        if (GameObject* o = bar->obj.get()) o->SetActive(false);
    // In the sprint TackleMode has already picked its own camera, and going back to Follow would
    // override it.
    if (!tackleMode) CameraScript::SetCamera(CameraScript::CameraType::Follow);
}
