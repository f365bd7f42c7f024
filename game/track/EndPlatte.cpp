#include "EndPlatte.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "EndEnemy.h"
#include "RagdollScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/platform/Audio.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/TextMesh.h"
#include "game/gameplay/CameraScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/TimeManager.h"
#include "game/shell/Records.h"
#include "game/shell/SA.h"
#include "services/RunRecord.h"

using engine::Animator;
using engine::Audio;
using engine::Collision;
using engine::Material;
using engine::MeshRenderer;
using engine::ParticleSystem;
using engine::Ref;
using engine::Rgba;
using engine::SoundCue;
using engine::TextMesh;
using engine::Vec3;

namespace {
bool IsEnemy(const Collision& c) { return c.gameObject && c.gameObject->CompareTag("EnemyEnd"); }
}  // namespace

std::string EndPlatte::LabelFor(int j) {
    double m = 1.0 + (j + 1) * 0.1;
    // Fifteen significant digits hide the binary rounding: 1 + 3 x 0.1 reads "1.3", 1 + 10 x
    // 0.1 reads "2".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", m);
    return std::string(buf) + "X";
}

double EndPlatte::MultiplierFor(int j) { return (10.0 + (j + 1)) / 10.0; }

void EndPlatte::Init(int j) {
    index_ = j;
    MeshRenderer* renderer = mr.get();
    GameManager* gm = GameManager::scr.get();
    if (renderer && renderer->sharedMaterials.size() >= 2 && renderer->sharedMaterials[1] && gm &&
        !gm->endMats.empty()) {
        const auto& mats = gm->endMats;
        size_t count = mats.size();
        size_t step = static_cast<size_t>(j / 10);
        Rgba a = mats[step % count] ? mats[step % count]->color : Rgba::white();
        Rgba b = mats[(step + 1) % count] ? mats[(step + 1) % count]->color : Rgba::white();
        auto tint = Material::Instantiate(*renderer->sharedMaterials[1]);
        tint->color = Rgba::Lerp(a, b, static_cast<float>(j % 10) / 10.0f);
        renderer->sharedMaterials[1] = tint;
        if (MeshRenderer* body = mrBody.get()) body->SetMaterial(tint);
    }
    // Every level numbers its hundred platforms the same way: each label is formatted once.
    static std::vector<std::string> labels;
    if (j >= 0 && static_cast<size_t>(j) >= labels.size())
        for (int k = static_cast<int>(labels.size()); k <= j; ++k) labels.push_back(LabelFor(k));
    const std::string label = j >= 0 ? labels[static_cast<size_t>(j)] : LabelFor(j);
    for (const Ref<TextMesh>& t : txt)
        if (TextMesh* text = t.get()) text->text = label;
}

void EndPlatte::OnCollisionEnter(Collision& other) {
    if (!IsEnemy(other)) return;
    ++touchingParts_;
    if (once || finalOnce || !platten.empty()) return;
    // A flight that came to a stop short of the platforms has ended the level already; a part
    // settling onto one afterwards must not end it a second time.
    if (!SA::Hide::isGame) return;
    // Only a part coming down onto the slab lands: a limb brushing it on the way up or sliding
    // along it is no landing (the platform stands still, so the relative velocity is the
    // part's own as the contact began).
    if (other.relativeVelocity.y >= 0.0f) return;
    EndEnemy* enemy = other.gameObject->GetComponentInParent<EndEnemy>();
    if (!enemy) return;
    Vec3 preVel = enemy->preVel;
    platten.push_back(this);
    once = true;

    if (preVel.y <= kHardLanding) {
        if (Animator* a = anim.get()) a->Play("Bounce", 0, 0.0f);
        if (RagdollScript* body = other.gameObject->GetComponentInParent<RagdollScript>())
            body->Velocity({preVel.x, -kBounce * preVel.y, kBounce * preVel.z});
        SA::PlayHaptic(HapticKind::MediumImpact);
        Audio::Play(SoundCue::Bounce);
        return;
    }

    finalOnce = true;
    platte = this;
    enemy->canMove = false;
    CameraScript::SetCamera(CameraScript::CameraType::EndPlatte);
    if (TimeManager* tm = TimeManager::scr.get()) tm->Slowmo(1.0f, 4.0f);
    RunRecord::landedMultiplier = multiplier();
    RunRecord::flightDistance = enemy->flightDistance();
    Records::Offer(SA::LevelNumber(), multiplier());
    SA::End(true, 1.0f);
    if (MeshRenderer* renderer = mr.get()) {
        if (renderer->sharedMaterials.empty())
            renderer->sharedMaterials.push_back(matPass);
        else
            renderer->sharedMaterials[0] = matPass;
    }
    if (ParticleSystem* effect = ps.get()) effect->Play();
    SA::PlayHaptic(HapticKind::Success);
    Audio::Play(SoundCue::FinalPlatform);
}

void EndPlatte::OnCollisionExit(Collision& other) {
    if (!IsEnemy(other)) return;
    // The platform stays touched while any part of the ragdoll still lies on it.
    if (touchingParts_ > 0) --touchingParts_;
    if (touchingParts_ > 0) return;
    auto it = std::find_if(platten.begin(), platten.end(), [this](const Ref<EndPlatte>& p) { return p.get() == this; });
    if (it != platten.end()) platten.erase(it);
}

void EndPlatte::OnDestroy() {
    // Every platform resets the finale when the scene unloads, so the next level starts clean.
    ResetState();
}
