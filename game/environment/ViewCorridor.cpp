/*
 * Flattens the track into a ground polyline with one bounding rectangle per segment, then tests
 * balls against it. Build and SetPoints both replace the points and must finish with
 * IndexSegments, because Touches reads the two lists by the same index. Touches tries the camera
 * distance and the sight line first, then walks the road.
 */
#include "ViewCorridor.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Vec3.h"
#include "engine/spline/SplineCurve.h"
#include "engine/spline/SplineSample.h"

using engine::SplineCurve;
using engine::SplineSample;
using engine::Vec3;

namespace {
// Squared distance from p to the segment ab.
float SegmentDistanceSq(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len2 = Vec3::Dot(ab, ab);
    float t = len2 > 0 ? std::clamp(Vec3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    Vec3 d = p - (a + ab * t);
    return Vec3::Dot(d, d);
}
Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void ViewCorridor::Build(const SplineCurve& curve) {
    points_.clear();
    const float length = curve.CalculateLength();
    constexpr float kStep = 8.0f;
    // A curve of length 20 is sampled at 0, 8 and 16; the exact end is added below.
    for (float d = 0.0f; d < length; d += kStep) points_.push_back(Flat(curve.EvaluateAtDistance(d).position));
    SplineSample end = curve.EvaluateAtDistance(length);
    points_.push_back(Flat(end.position));
    // The finale runs straight on from the end of the track.
    Vec3 ahead = Flat(end.forward);
    // An end direction that is almost vertical leaves no ground heading to normalise, so world z
    // stands in.
    if (ahead.sqrMagnitude() < 1e-6f) ahead = {0, 0, 1};
    ahead = ahead.normalized();
    points_.push_back(Flat(end.position) + ahead * kFinaleLength);
    IndexSegments();
}

void ViewCorridor::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    IndexSegments();
}

void ViewCorridor::IndexSegments() {
    segmentBounds_.clear();
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const Vec3 a = points_[i], b = points_[i + 1];
        segmentBounds_.push_back({std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.z, b.z), std::max(a.z, b.z)});
    }
}

bool ViewCorridor::Touches(Vec3 centre, float radius, Vec3 eye, Vec3 focus) const {
    if ((centre - eye).magnitude() < radius + kNearCamera) return true;
    // The sight line gets half the road's margin, 11 units plus the radius, and is measured in
    // full 3D.
    const float sight = radius + kHalfWidth * 0.5f;
    if (SegmentDistanceSq(centre, eye, focus) < sight * sight) return true;
    const Vec3 c = Flat(centre);
    const float reach = radius + kHalfWidth;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const Bounds& b = segmentBounds_[i];
        // Growing the rectangle by the reach keeps this rejection from dropping a segment the
        // exact test would accept.
        if (c.x < b.minX - reach || c.x > b.maxX + reach || c.z < b.minZ - reach || c.z > b.maxZ + reach) continue;
        if (SegmentDistanceSq(c, points_[i], points_[i + 1]) < reach * reach) return true;
    }
    // A lone point forms no segment, so the loop above never measures it.
    if (points_.size() == 1) return (c - points_[0]).magnitude() < reach;
    return false;
}
