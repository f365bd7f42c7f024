#include "SplineCurve.h"

#include <algorithm>
#include <cmath>

#include "../core/GameObject.h"
#include "../core/Log.h"

namespace {
// Right and up of a frame that looks along forward and stays as level as it can. A vertical
// tangent has no level right; world right is as good as any there.
void FrameFromForward(SplineSample& s) {
    Vec3 r = Vec3::Cross(Vec3::up(), s.forward);
    s.right = r.sqrMagnitude() > 1e-10f ? r.normalized() : Vec3::right();
    s.up = Vec3::Cross(s.forward, s.right).normalized();
}
}  // namespace

void SplineCurve::SetPoints(std::vector<Vec3> points) {
    points_.clear();
    points_.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3& p = points[i];
        if (!p.IsFinite()) {
            Log::Warning("SplineCurve '" + name() + "': control point " + std::to_string(i) +
                         " is not a finite position, skipped");
            continue;
        }
        // A repeated point would make a segment of zero length with no direction.
        if (!points_.empty() && (p - points_.back()).sqrMagnitude() < 1e-12f) continue;
        points_.push_back(p);
    }
    dirty_ = true;
}

void SplineCurve::SetPoint(int index, Vec3 position) {
    if (index < 0 || index >= pointCount() || !position.IsFinite()) {
        Log::Warning("SplineCurve '" + name() + "': SetPoint(" + std::to_string(index) +
                     ") ignored, no such point or not a finite position");
        return;
    }
    points_[index] = position;
    dirty_ = true;
}

Vec3 SplineCurve::GetPoint(int index) const {
    if (points_.empty()) return Vec3::zero();
    return points_[std::clamp(index, 0, pointCount() - 1)];
}

void SplineCurve::SetSampleRate(int samplesPerSegment) {
    sampleRate_ = std::max(1, samplesPerSegment);
    dirty_ = true;
}

const std::vector<SplineSample>& SplineCurve::samples() const {
    if (dirty_) Rebuild();
    return samples_;
}

float SplineCurve::CalculateLength() const {
    if (dirty_) Rebuild();
    return length_;
}

Vec3 SplineCurve::Control(int i) const {
    // Mirrored end points: the curve leaves the first point and enters the last one along the
    // chord to its neighbour, without overshoot.
    int n = pointCount();
    if (i < 0) return points_[0] * 2.0f - points_[1];
    if (i >= n) return points_[n - 1] * 2.0f - points_[n - 2];
    return points_[i];
}

Vec3 SplineCurve::CurvePoint(double u) const {
    int segs = pointCount() - 1;
    int i = std::clamp(static_cast<int>(std::floor(u)), 0, segs - 1);
    float t = static_cast<float>(u - i);
    Vec3 p0 = Control(i - 1), p1 = Control(i), p2 = Control(i + 1), p3 = Control(i + 2);
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

Vec3 SplineCurve::CurveTangent(double u) const {
    int segs = pointCount() - 1;
    int i = std::clamp(static_cast<int>(std::floor(u)), 0, segs - 1);
    float t = static_cast<float>(u - i);
    Vec3 p0 = Control(i - 1), p1 = Control(i), p2 = Control(i + 1), p3 = Control(i + 2);
    return ((p2 - p0) + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (2.0f * t) +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (3.0f * t * t)) *
           0.5f;
}

SplineSample SplineCurve::SampleAt(double u, float distance) const {
    SplineSample s;
    s.position = CurvePoint(u);
    Vec3 f = CurveTangent(u);
    if (f.sqrMagnitude() < 1e-12f) {
        // A cusp: take the direction between close neighbours instead.
        double segs = pointCount() - 1;
        f = CurvePoint(std::min(u + 1e-3, segs)) - CurvePoint(std::max(u - 1e-3, 0.0));
    }
    s.forward = f.sqrMagnitude() > 1e-12f ? f.normalized() : Vec3::forward();
    FrameFromForward(s);
    s.distance = distance;
    s.percent = length_ > 0.0f ? std::clamp(static_cast<double>(distance) / length_, 0.0, 1.0) : 0.0;
    return s;
}

void SplineCurve::Rebuild() const {
    dirty_ = false;
    samples_.clear();
    sampleU_.clear();
    length_ = 0.0f;
    int n = pointCount();
    if (n == 0) return;
    if (n == 1) {
        SplineSample s;
        s.position = points_[0];
        samples_.push_back(s);
        sampleU_.push_back(0.0);
        return;
    }
    int segs = n - 1;
    int count = segs * sampleRate_ + 1;
    samples_.reserve(count);
    sampleU_.reserve(count);
    // Distances in double so that a long track's length does not depend on the sample order.
    double total = 0.0;
    Vec3 prev = CurvePoint(0.0);
    std::vector<double> dist(count);
    for (int j = 0; j < count; ++j) {
        double u = static_cast<double>(j) / sampleRate_;
        Vec3 p = CurvePoint(u);
        if (j > 0) total += (p - prev).magnitude();
        dist[j] = total;
        prev = p;
        sampleU_.push_back(u);
    }
    length_ = static_cast<float>(total);
    for (int j = 0; j < count; ++j) samples_.push_back(SampleAt(sampleU_[j], static_cast<float>(dist[j])));
    // The ends are exact: the first and last control points, percent 0 and 1.
    samples_.front().position = points_.front();
    samples_.back().position = points_.back();
    samples_.back().distance = length_;
    samples_.back().percent = 1.0;
}

int SplineCurve::SampleIndexAtDistance(float d) const {
    auto it = std::upper_bound(samples_.begin(), samples_.end(), d,
                               [](float v, const SplineSample& s) { return v < s.distance; });
    int i = static_cast<int>(it - samples_.begin()) - 1;
    return std::clamp(i, 0, static_cast<int>(samples_.size()) - 1);
}

SplineSample SplineCurve::EvaluateAtDistance(float distance) const {
    if (dirty_) Rebuild();
    if (samples_.empty()) return SplineSample{};
    if (samples_.size() == 1) return samples_[0];
    float d = std::clamp(distance, 0.0f, length_);
    int i = SampleIndexAtDistance(d);
    if (i >= static_cast<int>(samples_.size()) - 1) return samples_.back();
    const SplineSample& a = samples_[i];
    const SplineSample& b = samples_[i + 1];
    float span = b.distance - a.distance;
    double f = span > 1e-9f ? (d - a.distance) / span : 0.0;
    SplineSample s = SampleAt(sampleU_[i] + (sampleU_[i + 1] - sampleU_[i]) * f, d);
    if (d >= length_) s.percent = 1.0;
    return s;
}

SplineSample SplineCurve::Evaluate(double percent) const {
    if (dirty_) Rebuild();
    double p = std::clamp(percent, 0.0, 1.0);
    if (p >= 1.0) {
        if (samples_.empty()) return SplineSample{};
        return samples_.back();
    }
    SplineSample s = EvaluateAtDistance(static_cast<float>(p * length_));
    s.percent = p;
    return s;
}

double SplineCurve::Travel(double fromPercent, float distance) const {
    if (dirty_) Rebuild();
    double from = std::clamp(fromPercent, 0.0, 1.0);
    if (length_ <= 0.0f) return from;
    return std::clamp(from + distance / static_cast<double>(length_), 0.0, 1.0);
}

SplineSample SplineCurve::Project(Vec3 p, double fromPercent, double toPercent) const {
    if (dirty_) Rebuild();
    if (samples_.size() < 2) return samples_.empty() ? SplineSample{} : samples_[0];
    double lo = std::clamp(std::min(fromPercent, toPercent), 0.0, 1.0) * length_;
    double hi = std::clamp(std::max(fromPercent, toPercent), 0.0, 1.0) * length_;
    float bestSq = INFINITY;
    double bestD = lo;
    // Nearest point on each chord of the sampled polyline, kept inside [lo, hi].
    for (size_t i = 0; i + 1 < samples_.size(); ++i) {
        const SplineSample& a = samples_[i];
        const SplineSample& b = samples_[i + 1];
        if (b.distance < lo || a.distance > hi) continue;
        Vec3 ab = b.position - a.position;
        float len2 = ab.sqrMagnitude();
        float t = len2 > 1e-12f ? Mathf::Clamp01(Vec3::Dot(p - a.position, ab) / len2) : 0.0f;
        double d = std::clamp(a.distance + static_cast<double>(t) * (b.distance - a.distance), lo, hi);
        float span = b.distance - a.distance;
        float tc = span > 1e-9f ? static_cast<float>((d - a.distance) / span) : 0.0f;
        float sq = (a.position + ab * tc - p).sqrMagnitude();
        if (sq < bestSq) {
            bestSq = sq;
            bestD = d;
        }
    }
    return EvaluateAtDistance(static_cast<float>(bestD));
}
