#pragma once
#include "SplineCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {

/// Moves its object along a SplineCurve at followSpeed units per second of scaled time while
/// follow is on, and turns it to look along the curve.
///
/// The follower owns the distance ALONG the curve; whatever moves the object ACROSS it (a
/// rigid body's sideways velocity, game code) keeps its effect: every Update the follower
/// measures the object's offset from the current sample along the sample's right vector,
/// advances, and places the object at newSample.position + right * offset (+ motionOffset).
/// It runs in Update, after the frame's physics steps have written bodies back, so the next
/// step sees the code-moved transform. The height above the curve is motionOffset.y: the
/// follower holds the object on the track vertically.
///
/// With follow off the object is not touched at all. Holds a weak reference to the curve.
class SplineFollower : public Component {
public:
    enum class WrapMode { Clamp, Loop };

    /// Advances while true; off leaves the object wholly to physics and code.
    bool follow = false;
    /// Units of curve length per second of scaled time; negative runs backward.
    float followSpeed = 0.0f;
    /// At the ends: stop there (Clamp, raising onEndReached once) or jump to the other end.
    WrapMode wrapMode = WrapMode::Clamp;
    /// Constant offset from the curve: x along the sample's right, y along its up.
    Vec2 motionOffset{};
    /// When a curve is assigned, start from the point of it nearest to the object.
    bool autoStartPosition = true;

    /// Raised when moving forward arrives at the end (once per arrival: staying there raises
    /// nothing more; with Loop, at every wrap).
    Event<> onEndReached;
    /// Raised when moving backward reaches the start.
    Event<> onBeginningReached;

    SplineCurve* spline() const { return spline_.get(); }
    /// Hands the follower a curve (null detaches) and places the object on it, keeping its
    /// sideways offset: at the nearest point with autoStartPosition, at the current percent
    /// otherwise.
    void SetSpline(SplineCurve* curve);

    /// The sample the object was last placed at.
    const SplineSample& result() const { return result_; }
    double percent() const { return result_.percent; }
    float distance() const { return result_.distance; }
    /// Jumps to a percent (clamped) and places the object there, keeping its sideways offset.
    void SetPercent(double percent);
    /// Jumps to a distance in units from the start.
    void SetDistance(float distance);
    /// Jumps to a percent, ready to run to the end (and raise onEndReached) again.
    void Restart(double percent = 0.0);

    /// Moves the object `by` units across the curve, along the right of the sample it was last
    /// placed at, leaving it where it is along and above the curve. Code that must move the
    /// object sideways does it here, so that the follower alone writes where the object stands
    /// on the curve; the next Update carries the new offset along.
    void MoveAcross(float by);

    /// Each frame while follow is on: measure the sideways offset, advance, place and turn.
    void Update() override;

private:
    /// Offset of the object from result_ along its right vector, without motionOffset.x.
    float LateralOffset() const;
    void Place(const SplineSample& s, float lateral);

    Ref<SplineCurve> spline_;
    SplineSample result_{};
    // False until the object has been placed on the current curve: only then does result_
    // describe where the object sits, so only then is its offset measured from it.
    bool placed_ = false;
};

}  // namespace engine
