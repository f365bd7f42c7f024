#include "EndEnemy.h"

#include "EndScript.h"
#include "RagdollScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Audio.h"
#include "game/gameplay/FillTackle.h"
#include "game/gameplay/Settings.h"
#include "game/gameplay/TimeManager.h"
#include "game/gameplay/TutorialScript.h"
#include "game/shell/SA.h"
#include "services/RunRecord.h"

using engine::Audio;
using engine::GameObject;
using engine::Rigidbody;
using engine::SoundCue;
using engine::Transform;
using engine::Vec3;
namespace Mathf = engine::Mathf;

namespace {
void Slowmo(float scale, float rate) {
    if (TimeManager* tm = TimeManager::scr.get()) tm->Slowmo(scale, rate);
}
void Prompt(TutorialScript::Tutorial kind) {
    if (TutorialScript* tut = TutorialScript::scr.get()) tut->StartTutorial(kind);
}
}  // namespace

void EndEnemy::Awake() { scr = this; }

void EndEnemy::Start() { tr = transform(); }

void EndEnemy::OnDestroy() {
    if (scr == this) scr = nullptr;
}

float EndEnemy::centreX() {
    // The finale area is centred on the end road, which stands in line with the track's last
    // point; a level that does not end on x = 0 keeps its platforms within reach this way.
    EndScript* end = EndScript::scr.get();
    return end ? end->transform()->position().x : 0.0f;
}

bool EndEnemy::isFlying() const {
    const RagdollScript* r = ragdoll.get();
    return r && r->ragdoll;
}

void EndEnemy::GetHit(float speed) {
    SA::PlayHaptic(HapticKind::MediumImpact);
    Audio::Play(SoundCue::Hit);
    Prompt(TutorialScript::Tutorial::DragLR);
    Invoke([this] { StopTut(); }, 4.5f);
    // The approach ran at a quarter speed; the flight runs faster than normal.
    Slowmo(1.5f, 2.0f);
    if (FillTackle* bar = FillTackle::scr.get())
        if (GameObject* o = bar->obj.get()) o->SetActive(false);
    RagdollScript* body = ragdoll.get();
    if (!body) return;
    if (Rigidbody* h = hip.get()) launchedAt_ = h->position();
    launched_ = true;
    body->Ragdoll(true);
    // The enemy faces the arriving character, so minus its forward is the run's direction.
    Vec3 forward = transform()->forward();
    body->Velocity((Vec3::up() - forward) * speed);
}

float EndEnemy::flightDistance() const {
    const Rigidbody* h = hip.get();
    if (!launched_ || !h) return 0.0f;
    // Along the finale's +z, the way the platforms count.
    return h->position().z - launchedAt_.z;
}

void EndEnemy::StopTut() { Prompt(TutorialScript::Tutorial::None); }

void EndEnemy::ReadInput() { distX = Settings::DragSteering(distX); }

void EndEnemy::Update() {
    if (!isFlying() || !SA::Hide::isGame || !canMove) return;
    Rigidbody* body = hip.get();
    if (!body) return;
    ReadInput();
    Vec3 v = body->velocity();
    vMove = Vec3{distX * kSteer, v.y, v.z};
    Transform* hipTr = body->transform();
    Vec3 p = hipTr->position();
    float lo = centreX() - kMaxX, hi = centreX() + kMaxX;
    float x = Mathf::Clamp(p.x, lo, hi);
    if (x != p.x) hipTr->SetPosition({x, p.y, p.z});
    // At the edge a push further out would only be undone next frame; meanwhile the joints
    // would yank the rest of the body after the teleported hip and throw the flight about.
    if ((x <= lo && vMove.x < 0.0f) || (x >= hi && vMove.x > 0.0f)) vMove.x = 0.0f;
    body->SetVelocity(vMove);
    preVel = body->velocity();
    if (preVel.z <= kStopSpeed) {
        RunRecord::flightDistance = flightDistance();
        Slowmo(1.0f, 4.0f);
        SA::End(true, 0.0f);
    }
}
