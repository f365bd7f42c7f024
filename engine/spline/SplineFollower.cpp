/*
 * Carries an object along a spline, either every frame or on request, while keeping how far it
 * stands to the side of the curve. The sideways offset is not stored: it is read back from the
 * object's position against result_, the last sample. So each move must measure the offset before
 * result_ is replaced, then call Place with the new sample.
 */
#include "SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void SplineFollower::SetSpline(SplineCurve* curve) {
    spline_ = curve;
    placed_ = false;
    if (!curve || curve->pointCount() == 0) return;
    result_ = autoStartPosition ? curve->Project(transform()->position()) : curve->Evaluate(result_.percent);
    Place(result_, LateralOffset());
}

// Place adds motionOffset.x again, so it is taken out here; otherwise the object would drift
// sideways with every placement.
float SplineFollower::LateralOffset() const { return result_.SidewaysOf(transform()->position()) - motionOffset.x; }

void SplineFollower::Place(const SplineSample& s, float lateral) {
    Vec3 p = s.Beside(lateral + motionOffset.x) + s.up * motionOffset.y;
    transform()->SetPositionAndRotation(p, s.rotation());
    placed_ = true;
}

// Changes only the position; the next LateralOffset picks the shift up and later placements keep
// it.
void SplineFollower::MoveAcross(float by) {
    Transform* own = transform();
    own->SetPosition(own->position() + result_.right * by);
}

void SplineFollower::SetPercent(double percent) {
    double p = std::clamp(percent, 0.0, 1.0);
    SplineCurve* curve = spline_.get();
    if (!curve || curve->pointCount() == 0) {
        // Kept without a curve, so that a later Update or SetSpline can start from it.
        result_.percent = p;
        return;
    }
    // The sideways offset is measured from where the object stands now; an object never placed
    // on this curve keeps its offset across the new point instead.
    SplineSample next = curve->Evaluate(p);
    if (!placed_) result_ = next;
    float lateral = LateralOffset();
    result_ = next;
    Place(result_, lateral);
}

void SplineFollower::SetDistance(float distance) {
    SplineCurve* curve = spline_.get();
    float len = curve ? curve->CalculateLength() : 0.0f;
    SetPercent(len > 0.0f ? distance / static_cast<double>(len) : 0.0);
}

void SplineFollower::Restart(double percent) { SetPercent(percent); }

void SplineFollower::Update() {
    if (!follow) return;
    SplineCurve* curve = spline_.get();
    if (!curve || curve->pointCount() == 0) return;
    if (!placed_) result_ = curve->Evaluate(result_.percent);
    float lateral = LateralOffset();

    double len = curve->CalculateLength();
    double from = result_.percent * len;
    double d = from + static_cast<double>(followSpeed) * Time::deltaTime;
    bool atEnd = false, atStart = false;
    if (wrapMode == WrapMode::Loop && len > 0.0) {
        if (d >= len) {
            d = std::fmod(d, len);
            atEnd = true;
        } else if (d < 0.0) {
            // fmod keeps the sign: with len 100, d = -130 gives -30, hence 70.
            d = len + std::fmod(d, len);
            atStart = true;
        }
    } else {
        // Arrival is an edge: standing at an end with follow on raises nothing more.
        if (d >= len) {
            atEnd = from < len && followSpeed > 0.0f;
            d = len;
        } else if (d <= 0.0) {
            atStart = from > 0.0 && followSpeed < 0.0f;
            d = 0.0;
        }
    }
    result_ = len > 0.0 ? curve->Evaluate(d / len) : curve->Evaluate(0.0);
    Place(result_, lateral);
    // Raised after placing, so a handler that calls Restart is not overwritten by this step.
    if (atEnd) onEndReached.Invoke();
    if (atStart) onBeginningReached.Invoke();
}

}  // namespace engine
