#pragma once
// The game camera rig. It follows the action through fixed phases (start, running, fever,
// sprint, approach, the enemy's flight, its landing); each phase has an offset and a viewing
// angle set on the rig, and the camera glides to the current phase's pose every physics step.
#include <cstdint>
#include <optional>
#include <vector>

#include "KeptRendererTree.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/render/Bounds.h"

class PlayerScript;

namespace engine {
class Camera;
class Transform;
}  // namespace engine

using engine::Bounds;
using engine::Component;
using engine::Quat;
using engine::Ref;
using engine::Transform;
using engine::Vec3;

class CameraScript : public Component {
public:
    /// One pose of the rig.
    struct CameraValues {
        enum class CameraType : int32_t {
            None = 0,       // never requested: the camera holds still while it is current
            Start = 1,      // before the player taps
            Follow = 2,     // running
            End = 3,        // the end enemy has been hit
            TackleRun = 4,  // the sprint
            EndTackle = 5,  // the sprint within reach of the end enemy
            EndPlatte = 6,  // the enemy has landed on its end platform
            Fever = 7,
        };
        /// The phase this pose belongs to.
        CameraType type = CameraType::None;
        /// Offset from the followed point to the camera, world units.
        Vec3 pos{};
        /// The camera's world rotation as Euler angles in degrees.
        Vec3 rot{};
    };
    using CameraType = CameraValues::CameraType;

    /// The live rig, set at creation.
    static inline Ref<CameraScript> scr;

    /// (editor) The poses, searched in order; the first entry of a type wins.
    std::vector<CameraValues> cameraValues;

    /// Makes the first pose of this type current; without one the current pose stays.
    static void SetCamera(CameraType type);

    /// The pose in effect, empty before the rig's start.
    const std::optional<CameraValues>& current() const { return currentValues; }
    /// Share of the half view width the character's sides may reach while following.
    static constexpr float kKeepInViewShare = 0.9f;
    /// Moves a desired follow position across just enough that the character stays in view.
    Vec3 KeepInView(Vec3 desired) const;
    /// Ground a grown character may hide beyond its front edge, world units: the next gates
    /// and buildings show from this far ahead.
    static constexpr float kClearReach = 10.0f;
    /// Steepest look down at the character's centre, as a share of the way from the pose's
    /// pitch to the bottom edge of the view.
    static constexpr float kSteepestShare = 0.7f;
    /// Lifts a desired running position until the sight line over the character's head meets
    /// the ground no more than kClearReach beyond its front, backing off where the lift alone
    /// would look down too steeply to keep the character in the picture.
    Vec3 ClearViewAhead(Vec3 desired, const CameraValues& pose) const;
    /// Headroom kept between the sight line to the flying enemy and the top of the character's
    /// body, world units.
    static constexpr float kOverHeadClearance = 0.6f;
    /// Lifts a desired flight position until the sight line from it to the enemy's hip passes
    /// over the character's body: at the hit the grown monster stands right behind the enemy,
    /// between it and a camera that follows from behind.
    static Vec3 ClearSightOver(Vec3 desired, Vec3 target, const Bounds& body);
    /// Whether the enemy's hip is still within this many times the body's largest half size
    /// (plus two units) of its centre: just hit, close to the monster.
    static bool EnemyNear(Vec3 hip, const Bounds& body, float reaches = 1.0f);
    /// The tackle's side view: the pose's offset read across, up and ahead of the run toward
    /// the enemy, backed off with health; empty without a character and an enemy.
    static std::optional<Vec3> TackleSideView(const CameraValues& pose);
    /// The rotation the current pose wants from this position: its own angles, or, in the
    /// tackle, a look between the character and the enemy, and in the enemy's first flight, a
    /// look at the enemy.
    Quat DesiredRotation(Vec3 position) const;
    /// Where the current pose wants the camera this step (the followed point plus the offset,
    /// by the pose's rule); empty when nothing is followed or the pose holds still.
    std::optional<Vec3> DesiredPosition() const;

    /// The character's visible body in the world (its shown meshes, or a small box at its
    /// place), measured once per step while one runs.
    Bounds Body(const PlayerScript& player) const;
    /// A box surely holding that body, found from the hierarchy's local offsets, turns and
    /// scales without a world matrix (far from the monster the flight's view needs no more);
    /// empty when the character is not its own hierarchy's root. Once per step, like the body.
    const std::optional<Bounds>& BodyReach(const PlayerScript& player) const;

    void Awake() override;
    /// Start pose, field of view and background from the tuning values.
    void Start() override;
    /// Glides toward the current pose.
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // The same, with the character's body already measured (a follow step needs it twice).
    Vec3 KeepInView(Vec3 desired, const Bounds& body) const;
    Vec3 ClearViewAhead(Vec3 desired, const CameraValues& pose, const Bounds& body) const;

    // Whether the enemy's hip is surely not near (EnemyNear) whatever body lies within the box.
    static bool SurelyApart(Vec3 hip, const std::optional<Bounds>& reach, float reaches);
    // Whether the sight from a point to the enemy's hip surely passes over (ClearSightOver
    // leaves the point as it is) whatever body lies within the box.
    static bool SightSurelyClear(Vec3 from, Vec3 target, const std::optional<Bounds>& reach);
    // The rig's camera, found once while it lives (every follow step reads its view).
    engine::Camera* OwnCamera() const;
    // Quat::Euler of a pose's angles, kept for the last angles asked (they change with the pose).
    Quat PoseRotation(Vec3 euler) const;
    // Tangent of half the vertical field of view, kept for the last field of view asked.
    float HalfViewTan(float fieldOfView) const;

    Ref<Transform> tr;
    std::optional<CameraValues> currentValues;
    mutable bool inStep_ = false;
    mutable std::optional<Bounds> stepBody_;
    mutable bool stepReachKnown_ = false;
    mutable std::optional<Bounds> stepReach_;
    mutable std::optional<Vec3> poseRotationFor_;
    // The character's renderers, found from a kept copy of its hierarchy.
    mutable KeptRendererTree bodyTree_;
    mutable Ref<engine::Camera> camera_;
    mutable Quat poseRotation_{};
    mutable std::optional<float> halfViewTanFor_;
    mutable float halfViewTan_ = 0.0f;
};
