#include "ViewCorridor.h"

#include <algorithm>
#include <cmath>

#include "engine/spline/SplineCurve.h"

namespace {
// Distance from p to the segment ab.
float SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len2 = Vec3::Dot(ab, ab);
    float t = len2 > 0 ? std::clamp(Vec3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).magnitude();
}
Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void ViewCorridor::Build(const SplineCurve& curve) {
    points_.clear();
    const float length = curve.CalculateLength();
    constexpr float kStep = 8.0f;
    for (float d = 0.0f; d < length; d += kStep) points_.push_back(Flat(curve.EvaluateAtDistance(d).position));
    SplineSample end = curve.EvaluateAtDistance(length);
    points_.push_back(Flat(end.position));
    // The finale runs straight on from the end of the track.
    Vec3 ahead = Flat(end.forward);
    if (ahead.sqrMagnitude() < 1e-6f) ahead = {0, 0, 1};
    ahead = ahead.normalized();
    points_.push_back(Flat(end.position) + ahead * kFinaleLength);
}

bool ViewCorridor::Touches(Vec3 centre, float radius, Vec3 eye, Vec3 focus) const {
    if ((centre - eye).magnitude() < radius + kNearCamera) return true;
    if (SegmentDistance(centre, eye, focus) < radius + kHalfWidth * 0.5f) return true;
    const Vec3 c = Flat(centre);
    const float reach = radius + kHalfWidth;
    for (size_t i = 0; i + 1 < points_.size(); ++i)
        if (SegmentDistance(c, points_[i], points_[i + 1]) < reach) return true;
    if (points_.size() == 1) return (c - points_[0]).magnitude() < reach;
    return false;
}
