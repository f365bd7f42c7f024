// The run controller of the character: creation, the frame and physics-step order, steering,
// starting and stopping, health, size and death. Fusions, contacts and the sprint are in the
// other PlayerScript_*.cpp files.
#include "PlayerScript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "DebugScript.h"
#include "GameManager.h"
#include "LevelController.h"
#include "RoadRules.h"
#include "RunRules.h"
#include "Settings.h"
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
#include "engine/spline/SplineCurve.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineSample.h"
#include "engine/ui/TextMesh.h"
#include "game/shell/CanvasChecker.h"
#include "game/shell/SA.h"
#include "game/shell/ShellLinks.h"
#include "services/RunRecord.h"

using engine::Animator;
using engine::Collider;
using engine::GameObject;
using engine::Log;
using engine::Quat;
using engine::Ref;
using engine::Rigidbody;
using engine::SplineCurve;
using engine::SplineFollower;
using engine::SplineSample;
using engine::TextMesh;
using engine::Time;
using engine::Transform;
using engine::Vec3;
namespace Mathf = engine::Mathf;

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
    // The sprint begins at the latest where the track ends: a character that reached the end
    // without it would stand there for good, beside the end enemy, and the level would never end.
    follower->onEndReached.AddListener([this] {
        if (alive && !tackleMode) TackleMode();
    });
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
        // The finger keeps its steering value at the edge; only the push past it goes.
        v = HoldOnRoad(v, step);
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

float PlayerScript::RoadWidth() const {
    GameManager* spawner = GameManager::scr.get();
    LevelController* level = spawner ? spawner->lvl.get() : nullptr;
    return level ? level->roadWidth : RoadRules::kDefaultWidth;
}

float PlayerScript::HalfWidth() const {
    // The trigger volume is what meets the track's objects, so its width is the character's:
    // measured across its own x axis, which the follower keeps across the track.
    float halfOwn = 0.0f;
    // Kept while it lives: components are only ever added after it, so it stays the first.
    if (!volume_) volume_ = gameObject()->GetComponent<Collider>();
    if (const Collider* volume = volume_.get()) {
        Collider::Shape shape = volume->WorldShape();
        switch (shape.kind) {
            case Collider::Shape::Kind::Box:
                halfOwn = shape.halfExtents.x;
                break;
            case Collider::Shape::Kind::Sphere:
                halfOwn = shape.radius;
                break;
            case Collider::Shape::Kind::Capsule:
                halfOwn = shape.radius + (shape.axis == 0 ? shape.halfHeight : 0.0f);
                break;
        }
        halfOwn += std::fabs(shape.center.x);
    }
    return halfOwn;
}

float PlayerScript::RoadLimit() const { return RoadRules::Limit(RoadWidth(), HalfWidth()); }

float PlayerScript::RoadOffset() const {
    const SplineFollower* follower = splineFollower.get();
    const Transform* own = tr.get();
    if (!follower || !own || !follower->spline()) return 0.0f;
    return follower->result().SidewaysOf(own->position());
}

Vec3 PlayerScript::HoldOnRoad(Vec3 velocity, float step) {
    SplineFollower* follower = splineFollower.get();
    Transform* own = tr.get();
    if (!follower || !own || !follower->spline()) return velocity;
    // The centre line at the character's current distance along the track: the follower
    // places the character at this sample plus its sideways offset.
    const SplineSample& s = follower->result();
    Vec3 right = s.right;
    float limit = RoadLimit();
    float offset = s.SidewaysOf(own->position());
    if (std::fabs(offset) > limit) {
        float held = Mathf::Clamp(offset, -limit, limit);
        follower->MoveAcross(held - offset);
        offset = held;
    }
    // The sideways speed that would reach the edge exactly within this step, at most.
    float across = Vec3::Dot(velocity, right);
    float room = step > 0.0f ? (across > 0.0f ? limit - offset : -limit - offset) / step : 0.0f;
    float allowed = across > 0.0f ? std::min(across, std::max(room, 0.0f)) : std::max(across, std::min(room, 0.0f));
    return velocity + right * (allowed - across);
}

void PlayerScript::Move(bool m) {
    if (!alive) return;
    if (Animator* a = anim.get()) a->SetFloat("run", m ? 1.0f : 0.0f);
    moveNormal = m;
    SetBodyVelocity(rb, Vec3::zero());
    if (SplineFollower* follower = splineFollower.get()) follower->follow = m;
}

bool PlayerScript::WaitingForStartTap() const {
    // The game's start screen is up and no level runs: the character stands at the start.
    CanvasChecker* screens = CanvasChecker::scr.get();
    if (!screens || SA::Hide::isGame || died_) return false;
    const Ref<GameObject>& menu = screens->menu();
    return menu && menu->activeSelf();
}

void PlayerScript::SetHealth(int h) {
    // Nothing hurts the character before the start tap: a level must not be lost before the
    // player could do anything about it.
    if (h < 0 && WaitingForStartTap()) return;
    // A run of multiplying gates must not wrap the number around into a negative one, and a
    // blow bigger than what is left ends the run at 0: no counter, report or record ever shows
    // less than nothing ("-99999" at 10 health is 0, not -99989).
    int64_t sum = static_cast<int64_t>(health) + h;
    sum = std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max());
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
    if (died_ || WaitingForStartTap()) return;
    died_ = true;
    SA::End(false, 1.0f);
    if (Animator* a = anim.get()) a->SetBool("die", true);
    Move(false);
    alive = false;
    SetBodyVelocity(rb, Vec3::zero());
    SetEnabled(false);
}
