#pragma once
// The end enemy: stands animated at the end of the track until the sprint hits it, then flies
// as a ragdoll that the player steers sideways by dragging. The flight ends on an end platform
// (EndPlatte) or, when the enemy comes to a stop, here: both win the level.
//
// The finale area runs along world +z with world x as the sideways axis: steering writes the
// hip's x velocity only, keeps the hip within 5 units of the area's centre line (the end
// road's x, 0 when the track ends on x = 0), and the stop test reads its z velocity.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

using engine::Component;
using engine::Ref;
using engine::Rigidbody;
using engine::Transform;
using engine::Vec3;

class RagdollScript;

class EndEnemy : public Component {
public:
    /// The live enemy, set at creation.
    static inline Ref<EndEnemy> scr;

    /// (editor) The ragdoll's hip, the body that is steered (the camera follows it).
    Ref<Rigidbody> hip;
    /// The enemy's own transform, set before its first frame.
    Ref<Transform> tr;
    /// (editor) The enemy's ragdoll switch.
    Ref<RagdollScript> ragdoll;
    /// The hip's velocity after the latest steering step; the end platforms read it.
    Vec3 preVel{};

private:
    Vec3 vMove{};
    float distX = 0.0f;

public:
    /// Steering allowed; cleared by the final platform.
    bool canMove = true;

    /// How far the hip may stray from the centre line.
    static constexpr float kMaxX = 5.0f;
    /// Sideways speed per unit of drag.
    static constexpr float kSteer = 1.25f;
    /// Forward speed at or below which the flight counts as stopped.
    static constexpr float kStopSpeed = 0.02f;

    /// The sprint's contact: haptic, the drag prompt for 4.5 s, time speeds up, the sprint bar
    /// hides, and the body leaves as a ragdoll at 45 degrees up along the track with
    /// sqrt(2) x speed.
    void GetHit(float speed);
    /// Ends the drag prompt (4.5 s of scaled time after the hit).
    void StopTut();

    /// True once the hit has launched the body.
    bool isFlying() const;
    /// World x of the finale area's centre line: the end road's, 0 without one.
    static float centreX();
    /// The drag input of the latest frame.
    float steering() const { return distX; }
    /// Units along the finale (+z) the hip has come since the launch; 0 before it.
    float flightDistance() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReadInput();

    Vec3 launchedAt_{};
    bool launched_ = false;
};
