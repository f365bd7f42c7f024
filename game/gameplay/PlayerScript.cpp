// The run controller of the character: creation, the frame and physics-step order, steering,
// starting and stopping, health, size and death. Fusions, contacts and the sprint are in the
// other PlayerScript_*.cpp files.
#include "PlayerScript.h"
#include "RunRules.h"

#include <algorithm>
#include <limits>
#include <string>

#include "DebugScript.h"
#include "GameManager.h"
#include "LevelController.h"
#include "Settings.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "engine/spline/SplineFollower.h"
#include "game/shell/SA.h"
#include "game/shell/ShellLinks.h"
#include "services/RunRecord.h"

namespace {
void SetBodyVelocity(const Ref<Rigidbody>& body, Vec3 velocity) {
    if (Rigidbody* b = body.get()) b->SetVelocity(velocity);
}
}  // namespace

void PlayerScript::Awake() {
    scr = this;
    tr = transform();
    rb = gameObject()->GetComponent<Rigidbody>();
    splineFollower = gameObject()->GetComponent<SplineFollower>();
    if (SplineFollower* follower = splineFollower.get())
        follower->followSpeed = Settings::moveSpeed * DebugScript::speed;

    ShellLinks::playerMove.Set(this, [this](bool m) { Move(m); });
    ShellLinks::playerHealth.Set(this, [this] { return health; });

    // A character strong enough for monster stage 1 starts as a monster, never as a plain
    // human.
    int32_t startMonster = DebugScript::startMonster;
    if (startMonster < 0 || startMonster >= kPortalFusionCount) {
        Log::Warning("DebugScript.startMonster " + std::to_string(startMonster) +
                     " is no fusion kind; starting as Human");
        startMonster = static_cast<int32_t>(PortalFusion::Human);
    }
    auto chosen = static_cast<PortalFusion>(startMonster);
    if (DebugScript::start >= DebugScript::mid && chosen == PortalFusion::Human) chosen = PortalFusion::Water;
    fusionCollect += 1;
    if (!myFusions.empty()) myFusions[static_cast<size_t>(fusionCollect) % myFusions.size()] = chosen;

    CheckFusion();
    SetHealth(DebugScript::start);
    // Last, so that the Move the fusion check asks for does nothing at creation.
    alive = true;
}

void PlayerScript::Start() {
    GameManager* spawner = GameManager::scr.get();
    LevelController* level = spawner ? spawner->lvl.get() : nullptr;
    SplineCurve* track = level ? level->spline.get() : nullptr;
    SplineFollower* follower = splineFollower.get();
    if (!follower) {
        Log::Warning("PlayerScript: no SplineFollower on " + gameObject()->name + "; the character cannot run");
        return;
    }
    if (!track) {
        Log::Warning("PlayerScript: no level track to follow; the character stays where it is");
        return;
    }
    follower->SetSpline(track);
}

void PlayerScript::OnDestroy() {
    if (scr == this) scr = nullptr;
}

void PlayerScript::Update() {
    FeverTime();
    if (!tackleMode) GetInput();
    if (!buildingList.empty()) Attack();
    CollectTime();
    OnSpike();
    if (!tackleMode) {
        if (SplineFollower* follower = splineFollower.get()) {
            follower->followSpeed = RunRules::RunSpeed(health, inSpike);
        }
    } else {
        TackleFrame();
    }
    MagnetTime();
}

void PlayerScript::GetInput() { distX = Settings::DragSteering(distX); }

void PlayerScript::FixedUpdate() {
    float step = Time::fixedDeltaTime;
    if (alive && SA::Hide::isGame && !tackleMode) {
        // Half the push while stopped at a building, so the player can slide off it slowly.
        float d = distX * (moveNormal ? 1.0f : 0.5f);
        Transform* own = tr.get();
        Vec3 target = (own ? own->right() : Vec3::right()) * d;
        float k = Mathf::Clamp01(step * 30.0f);
        v = v + (target - v) * k;
        SetBodyVelocity(rb, v);
        if (Transform* pivot = trRotate.get()) {
            float lean = Mathf::Clamp(distX * 6.0f, -40.0f, 40.0f);
            pivot->SetLocalRotation(
                Quat::Lerp(pivot->localRotation(), Quat::AngleAxis(lean, Vec3::up()), Mathf::Clamp01(step * 8.0f)));
        }
    } else if (tackleMode) {
        TackleStep();
    }
    if (!moveNormal) timeOnBuilding += step;
}

void PlayerScript::Move(bool m) {
    if (!alive) return;
    if (Animator* a = anim.get()) a->SetFloat("run", m ? 1.0f : 0.0f);
    moveNormal = m;
    SetBodyVelocity(rb, Vec3::zero());
    if (SplineFollower* follower = splineFollower.get()) follower->follow = m;
}

void PlayerScript::SetHealth(int h) {
    // A run of multiplying gates must not wrap the number around into a negative one.
    int64_t sum = static_cast<int64_t>(health) + h;
    sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    health = static_cast<int32_t>(sum);
    if (TextMesh* text = txtHealth.get()) text->text = std::to_string(health);
    RunRecord::RecordHealth(Time::unscaledTimeAsDouble, health);
    SetSize();
    CheckStage();
    CheckFever();
    if (health <= 0) Die();
}

void PlayerScript::SetSize() {
    float s = Mathf::Clamp(1.0f + static_cast<float>(health) * 0.02f, 1.0f, 2.5f);
    if (Transform* pivot = trRotate.get()) pivot->SetLocalScale({s, s, s});
}

void PlayerScript::Die() {
    // One death per run: contacts keep arriving after it, and a second level end would report
    // the same attempt twice.
    if (died_) return;
    died_ = true;
    SA::End(false, 1.0f);
    if (Animator* a = anim.get()) a->SetBool("die", true);
    Move(false);
    alive = false;
    SetBodyVelocity(rb, Vec3::zero());
    SetEnabled(false);
}
