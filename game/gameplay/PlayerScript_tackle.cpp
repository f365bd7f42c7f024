// The sprint at the end of every level: steering stops, the character is pulled onto the
// middle of the track and turned toward its end, and taps build up speed on a bar that turns
// from green to red. Within reach of the end enemy time slows; the hit turns the sprint speed
// and the monster stage into the force that launches the enemy, and the character coasts to
// rest.
#include <algorithm>

#include "CameraScript.h"
#include "DebugScript.h"
#include "FeverScript.h"
#include "FillTackle.h"
#include "GameManager.h"
#include "LevelController.h"
#include "PlayerScript.h"
#include "Settings.h"
#include "TimeManager.h"
#include "TutorialScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Audio.h"
#include "engine/spline/SplineCurve.h"
#include "engine/spline/SplineFollower.h"
#include "game/environment/WindScript.h"
#include "game/shell/SA.h"
#include "game/track/EndEnemy.h"
#include "services/RunRecord.h"

using engine::Animator;
using engine::Audio;
using engine::Collider;
using engine::GameObject;
using engine::Input;
using engine::Log;
using engine::Quat;
using engine::Ref;
using engine::Rigidbody;
using engine::SoundCue;
using engine::SplineCurve;
using engine::SplineFollower;
using engine::Time;
using engine::Transform;
using engine::Vec3;
namespace Mathf = engine::Mathf;

namespace {
void StopWind() {
    if (WindScript* wind = WindScript::scr.get()) wind->StopWind();
}

// The level's track: the spawned level's curve, else whatever the follower runs on.
SplineCurve* Track(const Ref<SplineFollower>& follower) {
    if (GameManager* gm = GameManager::scr.get())
        if (LevelController* level = gm->lvl.get())
            if (SplineCurve* curve = level->spline.get()) return curve;
    SplineFollower* f = follower.get();
    return f ? f->spline() : nullptr;
}
}  // namespace

void PlayerScript::TackleMode() {
    fever = false;
    StopWind();
    if (FeverScript* bar = FeverScript::scr.get())
        if (GameObject* o = bar->obj.get()) o->SetActive(false);
    tackleSpeed = 4.0f;
    tackleMode = true;
    if (FillTackle* bar = FillTackle::scr.get())
        if (GameObject* o = bar->obj.get()) o->SetActive(true);
    if (Rigidbody* body = rb.get()) body->SetVelocity(Vec3::zero());
    if (TutorialScript* tut = TutorialScript::scr.get()) tut->StartTutorial(TutorialScript::Tutorial::Tap);
    CameraScript::SetCamera(CameraScript::CameraType::TackleRun);
}

void PlayerScript::TapTackle() {
    SA::PlayHaptic(HapticKind::LightImpact);
    Audio::Play(SoundCue::SprintTap);
    // The tuning multiplier raises the floor a tap lifts to, not the cap.
    tackleSpeed = Mathf::Clamp(tackleSpeed + 3.0f, Settings::moveSpeed * DebugScript::speed, Settings::moveTackleSpeed);
}

void PlayerScript::LoseTackleSpeed() {
    // The bar and the decay measure from the plain base speed, without the multiplier.
    float base = Settings::moveSpeed;
    if (FillTackle* bar = FillTackle::scr.get())
        bar->SetFill((tackleSpeed - base) / (Settings::moveTackleSpeed - base));
    tackleSpeed = Mathf::MoveTowards(tackleSpeed, base, Time::deltaTime * 3.5f);
    if (SplineFollower* follower = splineFollower.get()) follower->followSpeed = tackleSpeed;
}

void PlayerScript::CheckPlayerDist() {
    EndEnemy* enemy = EndEnemy::scr.get();
    Transform* enemyTr = enemy ? enemy->tr.get() : nullptr;
    Transform* own = tr.get();
    if (!enemyTr || !own) return;
    float d = Vec3::Distance(own->position(), enemyTr->position());
    // The faster the sprint, the earlier the slow motion starts.
    if (d > std::max(tackleSpeed / 3.0f, 3.0f)) return;
    onceDist = true;
    if (TimeManager* tm = TimeManager::scr.get()) tm->Slowmo(0.25f, 8.0f);
    CameraScript::SetCamera(CameraScript::CameraType::EndTackle);
}

void PlayerScript::TackleFrame() {
    if (!onceDist) {
        if (Input::GetMouseButtonDown(0)) TapTackle();
        LoseTackleSpeed();
        CheckPlayerDist();
    } else if (endSlowDown) {
        if (SplineFollower* follower = splineFollower.get()) {
            float dt = Time::deltaTime;
            float s = Mathf::Lerp(follower->followSpeed, 0.0f, dt * 4.0f);
            follower->followSpeed = Mathf::Lerp(s, 0.0f, dt * 0.1f);
        }
    }
    // Within reach but not yet hit, the follower keeps the last sprint speed.
}

void PlayerScript::TackleStep() {
    Transform* own = tr.get();
    SplineCurve* track = Track(splineFollower);
    if (!own || !track || track->pointCount() == 0) return;
    float step = Time::fixedDeltaTime;
    Vec3 p = own->position();
    Vec3 q = track->Project(p).position;
    own->SetPosition(Vec3::MoveTowards(p, q, 2.0f * step));
    // The sprint keeps the run's road: whatever carries the character sideways meets the edge.
    // The body is left alone unless that changes its velocity.
    if (Rigidbody* body = rb.get()) {
        Vec3 was = body->velocity();
        Vec3 held = HoldOnRoad(was, step);
        if (held != was) body->SetVelocity(held);
    }
    if (Transform* pivot = trRotate.get()) {
        Vec3 toEnd = track->GetPoint(track->pointCount() - 1) - own->position();
        if (toEnd.sqrMagnitude() > 1e-8f)
            pivot->SetRotation(
                Quat::Lerp(pivot->rotation(), Quat::LookRotation(toEnd, Vec3::up()), Mathf::Clamp01(2.0f * step)));
    }
}

void PlayerScript::HitEndEnemy(Collider& other) {
    StopWind();
    EndEnemy* enemy = other.gameObject()->GetComponentInParent<EndEnemy>();
    if (!enemy) {
        Log::Warning("PlayerScript: " + other.gameObject()->name + " is tagged EnemyEnd but has no EndEnemy above it");
        return;
    }
    float force = tackleSpeed * 0.5f + static_cast<float>(monsterStage.value_or(0) + 1) * 6.0f;
    RunRecord::launchForce = force;
    enemy->GetHit(force);
    endSlowDown = true;
    if (Animator* a = anim.get()) a->SetFloat("run", 0.0f);
    CameraScript::SetCamera(CameraScript::CameraType::End);
}
