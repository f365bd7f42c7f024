#include "BuildingScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "BruchScript.h"
#include "SwayScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Audio.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/SA.h"

using engine::Animator;
using engine::Audio;
using engine::Collider;
using engine::GameObject;
using engine::Instantiate;
using engine::Log;
using engine::Material;
using engine::MeshRenderer;
using engine::Quat;
using engine::Random;
using engine::Ref;
using engine::Rgba;
using engine::SoundCue;
using engine::TextMesh;
using engine::Time;
using engine::Transform;
using engine::Vec3;
namespace Mathf = engine::Mathf;

namespace {
// Bit for bit, not Vec3's near-enough ==: a rest must change nothing at all.
bool Exactly(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

// The hue runs from 130 degrees at 0 health down to 0 at 40; 20 health gives 65 degrees, a yellow.
Rgba BuildingScript::HealthColor(int32_t h) {
    const float hue = Mathf::Lerp(130.0f / 360.0f, 0.0f, static_cast<float>(h) / 40.0f);
    return Rgba::HSVToRGB(hue, 0.75f, 1.0f);
}

void BuildingScript::Start() {
    allBuildings.clear();
    if (Transform* parent = transform()->parent()) {
        for (BuildingScript* b : parent->gameObject()->GetComponentsInChildren<BuildingScript>(false))
            allBuildings.push_back(b);
    } else {
        allBuildings.push_back(this);
    }
    // Rolled before the floor count and thresholds are derived from it.
    if (health == 0) health = Random::Range(kRandomLowest, kRandomHighest + 1);

    // Rounds up, so a remainder gets a floor of its own: health 10 gives 13 / 4 = 3 floors.
    const int n = health > 0 ? (health + d_ - 1) / d_ : 0;
    GameManager* gm = GameManager::scr.get();
    const std::vector<std::shared_ptr<Material>>* mats = gm && !gm->buildingMat.empty() ? &gm->buildingMat : nullptr;
    const bool lerp = gm && gm->lerpMaterial;
    if (!mats && n > 0)
        Log::Warning("BuildingScript: GameManager.buildingMat is empty; " + gameObject()->name +
                     " keeps its floor colours");
    if (!pref && n > 0)
        Log::Error("BuildingScript: " + gameObject()->name + " has no floor template (pref); no floors");

    stage.clear();
    stage.reserve(static_cast<size_t>(n));
    v3s.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n && pref; ++k) {
        GameObject* go = Instantiate(pref, transform());
        BruchScript* floor = go ? go->GetComponent<BruchScript>() : nullptr;
        if (!floor) {
            Log::Error("BuildingScript: floor template " + pref->name + " has no BruchScript; floor skipped");
            if (go) Destroy(go);
            continue;
        }
        stage.push_back(floor);
        go->transform()->SetLocalScale(Vec3::one());
        go->transform()->SetLocalRotation(Quat::identity());
        MeshRenderer* mr = floor->mr.get();
        if (mats && mr) {
            const size_t m = mats->size();
            // Each floor gets its own copy, so the tint set below never recolours the palette
            // shared by all buildings.
            mr->SetMaterial(Material::Instantiate(*(*mats)[0]));
            if (lerp) {
                // Every 15 health selects the next pair of palette colours, wrapping at the
                // palette's end. Health 37 gives v = 2, so entries 4 and 5 are blended over 12
                // steps, and floor k = 6 is halfway between them.
                const int v = health / 15;
                const Rgba a = (*mats)[static_cast<size_t>(2 * v) % m]->color;
                const Rgba b = (*mats)[static_cast<size_t>(2 * v + 1) % m]->color;
                const float x = static_cast<float>(k) / static_cast<float>(4 * v + 4);
                mr->material()->color = Rgba::Lerp(a, b, x - std::floor(x));
            } else {
                mr->SetSharedMaterial((*mats)[static_cast<size_t>(k) % m]);
            }
        }
        // Storeys are a quarter unit high, the lowest centred just above the base.
        v3s.push_back(Vec3::up() * (0.25f * static_cast<float>(k) + 0.0625f));
    }
    // Colours were dealt in creation order; reversing puts the first floor made on top, so the
    // colour sequence counts down from the roof.
    std::reverse(stage.begin(), stage.end());
    for (size_t p = 0; p < stage.size(); ++p) {
        BruchScript* floor = stage[p].get();
        floor->transform()->SetLocalPosition(v3s[p]);
        // Thresholds fall from the bottom up: health 10 gives 6, 2 and 0. The clamp makes the top
        // floor, which may hold less than 4 health, burst exactly when the building breaks.
        floor->health = std::max(health - d_ * static_cast<int32_t>(p + 1), 0);
    }
    ChangeColor();
    SetTexts();
}

void BuildingScript::HoldStill() {
    // A swaying building stops where the first blow meets it: it is coming down where it stands,
    // and its debris must not ride a moving body.
    if (SwayScript* sway = SwayScript::Of(*gameObject())) sway->Hold();
}

void BuildingScript::SetTexts() {
    const std::string s = std::to_string(health);
    if (TextMesh* t = txt.get()) t->text = s;
    if (TextMesh* t = txt2.get()) t->text = s;
}

void BuildingScript::ChangeColor() {
    tint_ = HealthColor(health);
    ApplyDisplayAlpha();
}

// Tint and opacity meet here, so a recolour keeps the current fade and a fade step keeps the
// current tint. The texts keep their own colour and take only the opacity.
void BuildingScript::ApplyDisplayAlpha() {
    Rgba c = tint_;
    c.a = alpha_;
    for (const auto& part : {healthBack, healthArrow})
        if (MeshRenderer* m = part.get())
            if (m->sharedMaterial()) m->material()->color = c;
    for (const auto& text : {txt, txt2})
        if (TextMesh* t = text.get()) t->color.a = alpha_;
}

void BuildingScript::GetDamage(int dmg) {
    HoldStill();
    RestUpdate(false);  // floors slide down and the display follows
    Audio::Play(SoundCue::BuildingBlow);
    health -= dmg;
    ChangeColor();
    SetTexts();
    CheckBurchs();
    if (health <= 0) Broke();
}

void BuildingScript::CheckBurchs() {
    auto it = stage.begin();
    while (it != stage.end()) {
        BruchScript* floor = it->get();
        if (floor && floor->health >= health) {
            SA::PlayHaptic(HapticKind::LightImpact);
            Audio::Play(SoundCue::FloorBurst);
            floor->Bruch(1);
            // Erasing moves the later floors down one index, so the iterator must not advance as
            // well; one large blow can burst several floors in this pass.
            it = stage.erase(it);
        } else {
            ++it;
        }
    }
}

void BuildingScript::DestroyDirect() {
    HoldStill();
    RestUpdate(false);
    health = 0;
    ChangeColor();
    SetTexts();
    // Whole groups burst at once here, so only a quarter of the debris flies.
    while (!stage.empty()) {
        if (BruchScript* floor = stage.front().get()) floor->Bruch(4);
        stage.erase(stage.begin());
    }
    Broke();
}

void BuildingScript::Broke() {
    broken_ = true;
    if (PlayerScript* player = PlayerScript::scr.get()) {
        auto& list = player->buildingList;
        // Leaves the player's list before Move(true), so the player no longer holds this building
        // when told to run.
        list.erase(
            std::remove_if(list.begin(), list.end(), [this](const Ref<BuildingScript>& b) { return b.get() == this; }),
            list.end());
        if (Animator* a = player->anim.get()) a->SetBool("attack", false);
        player->Move(true);
    }
    if (Collider* c = col.get()) c->SetEnabled(false);
    fad_ = true;
    RestUpdate(false);
}

void BuildingScript::FadeAway() {
    if (!fad_) return;
    // Opacity reaches 0 after half a second of scaled time.
    fTime_ += 2.0f * Time::deltaTime;
    alpha_ = Mathf::Clamp01(1.0f - fTime_);
    if (fTime_ >= 1.0f) {
        fTime_ = 1.0f;
        alpha_ = 0.0f;
        fad_ = false;
    }
    ApplyDisplayAlpha();
}

void BuildingScript::Update() {
    const float dt = Time::deltaTime;
    // Settled: every floor exactly on its slot, the display within a centimetre of its mark, and
    // no fade. Then no later frame moves a floor (nor the debris riding on it) until the building
    // is hit; the display, which only shows the number, would only creep or jitter by rounding
    // within that centimetre (far along a long track a float's step is a tenth of a millimetre).
    // The building rests, and a level's many buildings cost nothing while they wait.
    bool settled = !fad_;
    if (Transform* display = trHealth.get()) {
        // Searches from the top for the first floor that is intact and active; with none left, the
        // display stays where it is.
        for (auto it = stage.rbegin(); it != stage.rend(); ++it) {
            BruchScript* floor = it->get();
            if (!floor || floor->bruch || !floor->gameObject()->activeSelf()) continue;
            const Vec3 target = floor->transform()->position() + Vec3::up() * 2.0f;
            const Vec3 was = display->position();
            display->SetPosition(Vec3::Lerp(was, target, dt * 6.0f));
            // Measured before this frame's step; 1e-4 is the square of 0.01 units.
            settled = settled && (target - was).sqrMagnitude() < 1e-4f;
            break;
        }
    }
    for (size_t p = 0; p < stage.size() && p < v3s.size(); ++p) {
        BruchScript* floor = stage[p].get();
        if (!floor) continue;
        Transform* t = floor->transform();
        // Checked before moving, so a floor arriving in this frame keeps the building awake for
        // one more.
        settled = settled && Exactly(t->localPosition(), v3s[p]);
        Vec3 lp = Vec3::Lerp(t->localPosition(), v3s[p], dt * 14.0f);
        // Lerp alone only closes a share of the gap; the constant step of dt finishes it and lands
        // exactly on the slot, which Exactly needs. With dt 0.02, a gap of 0.25 shrinks to 0.18,
        // then 0.16.
        t->SetLocalPosition(Vec3::MoveTowards(lp, v3s[p], dt));
    }
    FadeAway();
    RestUpdate(settled);
}
