#include "SplineCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Right and up of a frame that looks along forward and stays as level as it can. A vertical
// tangent has no level right; world right is as good as any there.
void FrameFromForward(SplineSample& s) {
    Vec3 r = Vec3::Cross(Vec3::up(), s.forward);
    s.right = r.sqrMagnitude() > 1e-10f ? r.normalized() : Vec3::right();
    s.up = Vec3::Cross(s.forward, s.right).normalized();
}

Vec3 Lower(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Upper(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
float LargestCoordinate(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
// Beyond this the boxes' squared distances could overflow; such curves and points are
// searched chord by chord.
constexpr float kBoundedExtent = 1e15f;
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
    // Centripetal Catmull-Rom (knots spaced by the square root of the chord): unlike the
    // uniform kind it never overshoots or loops when the points are unevenly spaced, so a
    // straight row of points stays a straight track that only runs forward.
    int segs = pointCount() - 1;
    int i = std::clamp(static_cast<int>(std::floor(u)), 0, segs - 1);
    float s = static_cast<float>(std::clamp(u - i, 0.0, 1.0));
    Vec3 p0 = Control(i - 1), p1 = Control(i), p2 = Control(i + 1), p3 = Control(i + 2);
    auto knot = [](Vec3 a, Vec3 b) { return std::max(std::sqrt((b - a).magnitude()), 1e-4f); };
    float t0 = 0.0f, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    float t = t1 + (t2 - t1) * s;
    auto mix = [](Vec3 a, Vec3 b, float ta, float tb, float tt) {
        return a * ((tb - tt) / (tb - ta)) + b * ((tt - ta) / (tb - ta));
    };
    Vec3 a1 = mix(p0, p1, t0, t1, t), a2 = mix(p1, p2, t1, t2, t), a3 = mix(p2, p3, t2, t3, t);
    Vec3 b1 = mix(a1, a2, t0, t2, t), b2 = mix(a2, a3, t1, t3, t);
    return mix(b1, b2, t1, t2, t);
}

Vec3 SplineCurve::CurveTangent(double u) const {
    double segs = pointCount() - 1;
    const double h = 1e-3;
    return CurvePoint(std::min(u + h, segs)) - CurvePoint(std::max(u - h, 0.0));
}

SplineSample SplineCurve::SampleAt(double u, float distance) const {
    SplineSample s;
    s.position = CurvePoint(u);
    Vec3 f = CurveTangent(u);
    s.forward = f.sqrMagnitude() > 1e-14f ? f.normalized() : Vec3::forward();
    FrameFromForward(s);
    s.distance = distance;
    s.percent = length_ > 0.0f ? std::clamp(static_cast<double>(distance) / length_, 0.0, 1.0) : 0.0;
    return s;
}

void SplineCurve::Rebuild() const {
    dirty_ = false;
    samples_.clear();
    blocks_.clear();
    blockSq_.clear();
    extent_ = 0.0f;
    length_ = 0.0f;
    int n = pointCount();
    if (n == 0) return;
    if (n == 1) {
        SplineSample s;
        s.position = points_[0];
        samples_.push_back(s);
        return;
    }
    int segs = n - 1;
    int count = segs * sampleRate_ + 1;
    samples_.reserve(count);
    // Distances in double so that a long track's length does not depend on the sample order.
    double total = 0.0;
    Vec3 prev = CurvePoint(0.0);
    for (int j = 0; j < count; ++j) {
        double u = static_cast<double>(j) / sampleRate_;
        Vec3 p = CurvePoint(u);
        if (j > 0) total += (p - prev).magnitude();
        prev = p;
        samples_.push_back(SampleAt(u, static_cast<float>(total)));
    }
    length_ = static_cast<float>(total);
    for (SplineSample& smp : samples_) smp.percent = length_ > 0.0f ? smp.distance / static_cast<double>(length_) : 0.0;
    // The ends are exact: the first and last control points, percent 0 and 1.
    samples_.front().position = points_.front();
    samples_.back().position = points_.back();
    samples_.back().distance = length_;
    samples_.back().percent = 1.0;
    BuildBlocks();
}

void SplineCurve::BuildBlocks() const {
    const int chords = static_cast<int>(samples_.size()) - 1;
    for (const SplineSample& smp : samples_) extent_ = std::max(extent_, LargestCoordinate(smp.position));
    // Short curves, and any too large for the boxes to bound the search, are searched chord by
    // chord.
    if (chords < 2 * kChordsPerBlock || !(extent_ < kBoundedExtent)) return;
    blocks_.reserve(static_cast<size_t>((chords + kChordsPerBlock - 1) / kChordsPerBlock));
    for (int first = 0; first < chords; first += kChordsPerBlock) {
        ChordBlock b;
        b.first = first;
        b.end = std::min(first + kChordsPerBlock, chords);
        b.min = b.max = samples_[first].position;
        for (int i = first + 1; i <= b.end; ++i) {
            b.min = Lower(b.min, samples_[i].position);
            b.max = Upper(b.max, samples_[i].position);
        }
        b.firstDistance = samples_[first].distance;
        b.lastDistance = samples_[b.end].distance;
        blocks_.push_back(b);
    }
    blockSq_.assign(blocks_.size(), INFINITY);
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
    // Between samples the curve is taken as their chord, so that positions, lengths and
    // Project agree exactly; the frame turns smoothly from one sample's to the next.
    float span = b.distance - a.distance;
    float f = span > 1e-9f ? (d - a.distance) / span : 0.0f;
    SplineSample s;
    s.position = Vec3::LerpUnclamped(a.position, b.position, f);
    Vec3 fw = Vec3::LerpUnclamped(a.forward, b.forward, f);
    s.forward = fw.sqrMagnitude() > 1e-12f ? fw.normalized() : a.forward;
    FrameFromForward(s);
    s.distance = d;
    s.percent = d >= length_ ? 1.0 : static_cast<double>(d) / length_;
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

void SplineCurve::NearestOnChords(Vec3 p, double lo, double hi, int first, int end, Nearest& best) const {
    // Nearest point on each chord of the sampled polyline, kept inside [lo, hi]. A chord wins
    // when it is nearer, or as near and earlier along the curve, so that the order the chords
    // are looked at in does not change the answer.
    for (int i = first; i < end; ++i) {
        const SplineSample& a = samples_[static_cast<size_t>(i)];
        const SplineSample& b = samples_[static_cast<size_t>(i) + 1];
        if (b.distance < lo || a.distance > hi) continue;
        Vec3 ab = b.position - a.position;
        float len2 = ab.sqrMagnitude();
        float t = len2 > 1e-12f ? Mathf::Clamp01(Vec3::Dot(p - a.position, ab) / len2) : 0.0f;
        double d = std::clamp(a.distance + static_cast<double>(t) * (b.distance - a.distance), lo, hi);
        float span = b.distance - a.distance;
        float tc = span > 1e-9f ? static_cast<float>((d - a.distance) / span) : 0.0f;
        float sq = (a.position + ab * tc - p).sqrMagnitude();
        if (sq < best.sq || (sq == best.sq && best.chord >= 0 && i < best.chord)) {
            best.sq = sq;
            best.distance = d;
            best.chord = i;
        }
    }
}

SplineSample SplineCurve::ProjectBySearchingEveryChord(Vec3 p, double fromPercent, double toPercent) const {
    if (dirty_) Rebuild();
    if (samples_.size() < 2) return samples_.empty() ? SplineSample{} : samples_[0];
    double lo = std::clamp(std::min(fromPercent, toPercent), 0.0, 1.0) * length_;
    double hi = std::clamp(std::max(fromPercent, toPercent), 0.0, 1.0) * length_;
    Nearest best;
    best.distance = lo;
    NearestOnChords(p, lo, hi, 0, static_cast<int>(samples_.size()) - 1, best);
    return EvaluateAtDistance(static_cast<float>(best.distance));
}

SplineSample SplineCurve::Project(Vec3 p, double fromPercent, double toPercent) const {
    if (dirty_) Rebuild();
    if (blocks_.empty() || !p.IsFinite() || !(LargestCoordinate(p) < kBoundedExtent))
        return ProjectBySearchingEveryChord(p, fromPercent, toPercent);
    double lo = std::clamp(std::min(fromPercent, toPercent), 0.0, 1.0) * length_;
    double hi = std::clamp(std::max(fromPercent, toPercent), 0.0, 1.0) * length_;
    // Every point a chord's search computes lies in its block's box but for rounding, which
    // stays far below a hundred-thousandth of the largest coordinate; grown by that much, the
    // box's distance to p is a true lower bound of every distance the chords give.
    const float grow = 1e-5f * std::max({extent_, LargestCoordinate(p), 1.0f});
    auto boxSq = [&](const ChordBlock& b) {
        if (b.lastDistance < lo || b.firstDistance > hi) return INFINITY;
        Vec3 q = Upper(b.min - Vec3::one() * grow, Lower(p, b.max + Vec3::one() * grow));
        return (q - p).sqrMagnitude();
    };
    // The block nearest p first: its chords give a bound that rules out nearly every other.
    // Each box's distance is kept for the pass that prunes, which would only work it out again.
    int start = -1;
    float startSq = INFINITY;
    for (size_t k = 0; k < blocks_.size(); ++k) {
        float sq = boxSq(blocks_[k]);
        blockSq_[k] = sq;
        if (sq < startSq) {
            startSq = sq;
            start = static_cast<int>(k);
        }
    }
    Nearest best;
    best.distance = lo;
    if (start < 0) return EvaluateAtDistance(static_cast<float>(lo));  // no chord in the range
    NearestOnChords(p, lo, hi, blocks_[start].first, blocks_[start].end, best);
    // A block is skipped only when its box lies clearly farther than the best chord yet, so
    // that none of its chords could be as near (ties are looked at: the earlier chord wins).
    for (size_t k = 0; k < blocks_.size(); ++k) {
        if (static_cast<int>(k) == start) continue;
        float sq = blockSq_[k];
        if (sq == INFINITY || sq > best.sq * (1.0f + 1e-5f)) continue;
        NearestOnChords(p, lo, hi, blocks_[k].first, blocks_[k].end, best);
    }
    return EvaluateAtDistance(static_cast<float>(best.distance));
}

}  // namespace engine
