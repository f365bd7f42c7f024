#pragma once
// The character. It runs along the level's track by itself (its SplineFollower owns the distance
// along the track), the player steers it sideways by dragging (its Rigidbody owns the distance
// across), its health number decides its speed, size, monster stage and death, and everything on
// the track acts on it through its trigger volume.
//
// The class is large on purpose: it is the hub the rest of the gameplay talks to. Its source is
// split by concern:
//   PlayerScript.cpp           creation, frame and physics-step order, steering, Move,
//                              SetHealth, SetSize, Die
//   PlayerScript_fusion.cpp    CheckFusion, CheckStage, CreateVariations, the portal pass
//   PlayerScript_contacts.cpp  trigger contacts by tag, attack, collect, spikes, power-ups,
//                              magnet, fever
//   PlayerScript_tackle.cpp    the sprint: TackleMode, taps, speed decay, reach check,
//                              alignment, the end-enemy hit
//
// Fields are in the order the character's data table gives them. Fields marked (editor) are
// filled by the character template (content/gameplay/CharacterTemplate.cpp); the private ones are
// run-time state.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PortalTypes.h"
#include "PowerUpType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class ParticleSystem;
class Rigidbody;
class SplineFollower;
class TextMesh;
class Transform;
}  // namespace engine

using engine::Animator;
using engine::Collider;
using engine::Component;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Ref;
using engine::Rigidbody;
using engine::SplineFollower;
using engine::TextMesh;
using engine::Transform;
using engine::Vec3;

class BuildingScript;
class MinusScript;

class PlayerScript : public Component {
public:
    /// One form of the character: a pair of fusion kinds and its model per monster stage.
    struct Fusion {
        /// The two kind names joined by "+", e.g. "Human+Fire".
        std::string name;
        /// fus1 <= fus2 in enumeration order.
        PortalFusion fus1 = PortalFusion::Human;
        PortalFusion fus2 = PortalFusion::Human;
        /// Stage 0, 1, 2 models (editor); each carries its own Animator. Objects of the
        /// character template, not owned by the record.
        std::vector<Ref<GameObject>> skin;
    };

    /// The live character, set at creation; null once it is destroyed.
    static inline Ref<PlayerScript> scr;

    /// Found on the same object at creation.
    Ref<SplineFollower> splineFollower;
    /// The character's own transform, set at creation.
    Ref<Transform> tr;
    /// Found on the same object at creation.
    Ref<Rigidbody> rb;
    /// (editor) Shows the health number above the character.
    Ref<TextMesh> txtHealth;

private:
    float distX = 0.0f;

public:
    /// The health number; the template may preset it (class default 0).
    int32_t health = 0;

private:
    float powerTime = 0.0f;
    bool endSlowDown = false;
    bool onceDist = false;
    bool tackleMode = false;
    float tackleSpeed = 0.0f;

public:
    /// (editor) Burst played on a fusion or stage change.
    Ref<ParticleSystem> psFusion;
    /// (editor) Played by the attack animation at each blow.
    Ref<ParticleSystem> psHit;
    /// Buildings currently touched, oldest first. Owned by the character; a breaking building
    /// removes itself.
    std::vector<Ref<BuildingScript>> buildingList;

private:
    int32_t fusionCollect = 0;
    bool moveNormal = false;
    bool inSpike = false;

public:
    /// The active power-up; None at start.
    PowerUpType power = PowerUpType::None;
    /// (editor) The magnet effect.
    Ref<ParticleSystem> psMagnet;

private:
    float spikeTime = 0.0f;

public:
    /// (editor) The floating health-change display.
    Ref<MinusScript> minusScript;

private:
    float attackTime = 0.0f;
    float timeOnBuilding = 0.0f;
    bool fever = false;
    bool onceFever = false;
    float feverTime = 0.0f;
    bool alive = false;
    Vec3 v{};

public:
    /// (editor) The visual model's pivot, a child of the character: leans with steering and
    /// scales with health.
    Ref<Transform> trRotate;
    /// (editor) The animator of the visible skin; replaced whenever the skin changes.
    Ref<Animator> anim;

private:
    float colTime = 0.0f;

public:
    /// (editor) The fusion slots: slot 0 the fixed first kind (Human), slot 1 the kind portals
    /// write. At least two.
    std::vector<PortalFusion> myFusions{PortalFusion::Human, PortalFusion::Human};
    /// (editor) Data only.
    PortalElement myElement = PortalElement::None;

private:
    std::optional<int32_t> monsterStage;

public:
    /// The record of the current form; empty until the first fusion check finds one.
    std::optional<Fusion> currentFus;

private:
    float run = 0.0f;
    bool attack = false;
    bool collect = false;
    bool die = false;

public:
    /// (editor) One record per pair of kinds, with its skins.
    std::vector<Fusion> fusion;

    // ---- Run controller (PlayerScript.cpp) ----

    /// Starts (true) or stops (false) the run: animator "run", the follower's switch, velocity
    /// zero. Nothing once the character is dead.
    void Move(bool m);
    /// Adds h (a change, not a value) to health, shows it, then size, stage check, fever check
    /// and, at zero or below, death - in that order.
    void SetHealth(int h);
    /// True while the start screen waits for its tap; nothing hurts the character then.
    bool WaitingForStartTap() const;
    /// Ends the run as lost: SA.End(false, 1), animator "die", stop, and this component off
    /// (contacts still arrive).
    void Die();

    /// Creation order: publish, find own parts, base speed, starting form, starting health.
    void Awake() override;
    /// Hands the follower the spawned level's track (the level spawner starts first).
    void Start() override;
    /// Frame order: fever timer, steering input, attack, collect and spike timers, speed (or
    /// the sprint), magnet timer.
    void Update() override;
    /// Steering (or the sprint's alignment), then time stopped at a building.
    void FixedUpdate() override;
    void OnDestroy() override;

    // ---- Fusions and monster stages (PlayerScript_fusion.cpp) ----

    /// Chooses the form from the slots and shows its skin for the health (25 per stage index).
    void CheckFusion();
    /// Builds the fifteen records Human+Human .. Water+Water, keeping existing ones (a
    /// content-time step; never runs in play).
    void CreateVariations();

    // ---- Contacts and timers (PlayerScript_contacts.cpp) ----

    /// Contacts by tag, in the order "Building", "Human", "Portal", "EnemyEnd", "Spikes",
    /// "PowerUp"; also delivered while the component is disabled.
    void OnTriggerEnter(Collider& other) override;
    /// "Building" and "Spikes" leave.
    void OnTriggerExit(Collider& other) override;
    /// One blow at the last touched building when the attack timer allows it.
    void Attack();
    /// Takes a power-up: the kind, its timer from 0, the magnet effect.
    void ActivPower(PowerUpType p);
    /// Plays the hit effect; the skins' attack animation calls it at each blow.
    void AnimAttack();

    // ---- Sprint (PlayerScript_tackle.cpp) ----

    /// Begins the sprint; the level content raises it where the sprint begins.
    void TackleMode();
    /// One tap of the sprint: +3 speed within [moveSpeed x speed, moveTackleSpeed].
    void TapTackle();
    /// Shows the sprint level on the bar and lets the speed drift back toward moveSpeed.
    void LoseTackleSpeed();
    /// The "EnemyEnd" contact: launch the enemy with the sprint speed and the stage, coast to
    /// rest, camera End. Called by the contact dispatch.
    void HitEndEnemy(Collider& other);

    // Read-only views of run-time state for other components and the autopilot.
    bool isAlive() const { return alive; }
    bool isTackleMode() const { return tackleMode; }
    float currentTackleSpeed() const { return tackleSpeed; }
    std::optional<int32_t> currentMonsterStage() const { return monsterStage; }
    bool isFever() const { return fever; }
    bool isMovingNormally() const { return moveNormal; }
    bool isInSpike() const { return inSpike; }
    bool isSlowingToEnd() const { return endSlowDown; }
    /// This frame's drag steering (Settings::DragSteering).
    float steering() const { return distX; }
    /// Seconds toward the next spike damage, carried from one spike field to the next.
    float spikeTimer() const { return spikeTime; }
    /// Seconds stopped at the building in front.
    float secondsOnBuilding() const { return timeOnBuilding; }
    /// Forms collected since creation; it picks the slot the next one fills.
    int32_t fusionsCollected() const { return fusionCollect; }
    /// Width of the road the character runs on: the level's, or the default before a level.
    float RoadWidth() const;
    /// Half the character's width across the track, from the trigger volume that meets the
    /// track's objects.
    float HalfWidth() const;
    /// How far the character's centre may stray from the track's centre line: the road's limit
    /// for a body of the character's half width.
    float RoadLimit() const;
    /// The character's signed distance from the track's centre line (right positive) at its
    /// current distance along the track; 0 before it is on a track.
    float RoadOffset() const;

private:
    // Run controller.
    void GetInput();
    void SetSize();
    /// Keeps the character on the road: puts it back within RoadLimit when something carried
    /// it beyond, and returns the sideways velocity with the part that would carry it past the
    /// edge during the next step dropped.
    Vec3 HoldOnRoad(Vec3 velocity, float step);

    // Fusions.
    void CheckStage();
    /// The steps run when a collider tagged "Portal" enters the trigger volume.
    void PortalPass(Collider& other);

    // Contacts and timers.
    bool SetAttackSpeed();
    void CollectTime();
    void OnSpike();
    void SpikeDamage();
    /// The magnet timer, last step of the frame.
    void MagnetTime();
    void CheckMagnet();
    void CheckFever();
    void FeverTime();

    // Sprint.
    void CheckPlayerDist();
    /// The sprint's frame step (replaces the health-based speed while tackleMode is on).
    void TackleFrame();
    /// The sprint's physics step: pull onto the track's middle, turn toward its end.
    void TackleStep();

    // Set by the first Die: the level ends once per attempt, however many contacts follow.
    bool died_ = false;
    // The trigger volume HalfWidth measures, found once: every step asks for the width.
    mutable Ref<Collider> volume_;
};
