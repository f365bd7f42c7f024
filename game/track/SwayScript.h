#pragma once
// Moves a track object across the road as its Sway says, on a kinematic body so the physics
// moves its trigger volume with it. It starts swinging with the run and keeps its own run clock,
// counted in physics steps of scaled time, so two runs of the same level see it in the same
// place at the same step. Hold() stops it where it is for good (a building the character is
// breaking stays put).
#include "Sway.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class Rigidbody;
}  // namespace engine

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Rigidbody;
using engine::Vec3;

class SwayScript : public Component {
public:
    Sway sway;
    /// The placed offset across the track (units from the centre line, positive to the right).
    float offset = 0.0f;
    /// The kinematic body that carries the object; added at creation when there is none.
    Ref<Rigidbody> rb;

    /// Seconds on the run clock: from the first physics step of the run, 0 before.
    float runSeconds() const { return clock_; }
    /// Units across the track from its centre line at the given run time (while not held).
    float AcrossAt(float runSeconds) const { return offset + sway.OffsetAt(runSeconds); }
    /// Units across the track from its centre line now.
    float across() const { return offset + shift_; }
    bool held() const { return held_; }
    /// Stops the swing where the object is now, for good.
    void Hold() { held_ = true; }

    /// The swaying object of `object` or of one of its parents, or nullptr.
    static SwayScript* Of(GameObject& object);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    Vec3 placed_{};
    Vec3 right_ = Vec3::right();
    float clock_ = 0.0f;
    float shift_ = 0.0f;
    bool running_ = false;
    bool held_ = false;
};
