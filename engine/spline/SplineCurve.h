#pragma once
#include <vector>

#include "SplineSample.h"
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace engine {

/// A track curve: a Catmull-Rom curve through control points given in WORLD space (the level
/// root sits at the origin, so moving the curve's object does not move the curve). The first
/// and last segments use mirrored end points, so the curve starts and ends exactly on the
/// first and last control point and runs straight out of them. The knots are centripetal, so
/// unevenly spaced points give no overshoot or loop.
///
/// Percent is measured by length: percent p lies p * CalculateLength() units from the start,
/// so a follower moving at constant speed moves at constant speed in the world. Lengths are
/// those of the sampled polyline (sampleRate samples per segment), exact for straight runs;
/// between samples the curve is that polyline, so Evaluate, lengths and Project agree.
///
/// Owned by its GameObject like any component; samples are rebuilt lazily after the points or
/// the rate change, and never in a query that follows no change (no per-frame allocation).
class SplineCurve : public Component {
public:
    /// Replaces every control point (world positions). Consecutive duplicates are dropped.
    void SetPoints(std::vector<Vec3> points);
    /// Moves one control point; an index out of range is logged and ignored.
    void SetPoint(int index, Vec3 position);
    /// The control points as given (after dropping duplicates).
    const std::vector<Vec3>& GetPoints() const { return points_; }
    /// One control point; an index out of range is clamped (the origin when there are none).
    Vec3 GetPoint(int index) const;
    int pointCount() const { return static_cast<int>(points_.size()); }

    /// Samples per segment between two control points (at least 1, default 16).
    int sampleRate() const { return sampleRate_; }
    void SetSampleRate(int samplesPerSegment);

    /// The evaluated samples, start to end, evenly spaced in curve parameter. Percent and
    /// distance of each are filled in.
    const std::vector<SplineSample>& samples() const;

    /// Length of the curve in world units.
    float CalculateLength() const;
    /// The point at a fraction of the length (clamped to 0..1). With no points: the origin,
    /// facing +z; with one point: that point.
    SplineSample Evaluate(double percent) const;
    Vec3 EvaluatePosition(double percent) const { return Evaluate(percent).position; }
    /// The point at a distance in world units from the start (clamped to the curve).
    SplineSample EvaluateAtDistance(float distance) const;
    /// The percent reached after moving distance units from fromPercent (negative moves back),
    /// clamped to 0..1.
    double Travel(double fromPercent, float distance) const;
    /// The point of the curve nearest to p, searched over [fromPercent, toPercent] (default the
    /// whole curve). Of chords equally near, the first along the curve wins. Only the chords
    /// of blocks whose boxes could hold a nearer point are looked at; the answer is exactly
    /// ProjectBySearchingEveryChord's.
    SplineSample Project(Vec3 p, double fromPercent = 0.0, double toPercent = 1.0) const;
    /// Project by looking at every chord of the sampled polyline in turn (the reference the
    /// block search must equal, and its fallback where its bounds cannot be trusted).
    SplineSample ProjectBySearchingEveryChord(Vec3 p, double fromPercent = 0.0, double toPercent = 1.0) const;

private:
    void Rebuild() const;
    Vec3 CurvePoint(double u) const;
    Vec3 CurveTangent(double u) const;
    Vec3 Control(int i) const;
    SplineSample SampleAt(double u, float distance) const;
    /// Index of the last sample whose distance is <= d.
    int SampleIndexAtDistance(float d) const;

    // A run of consecutive chords and the box around their samples, for Project to skip.
    struct ChordBlock {
        Vec3 min, max;
        float firstDistance, lastDistance;
        int first, end;  // chords first .. end - 1 (chord i runs from sample i to i + 1)
    };
    struct Nearest {
        float sq = INFINITY;
        double distance = 0.0;
        int chord = -1;
    };
    static constexpr int kChordsPerBlock = 8;
    void BuildBlocks() const;
    void NearestOnChords(Vec3 p, double lo, double hi, int first, int end, Nearest& best) const;

    std::vector<Vec3> points_;
    int sampleRate_ = 16;
    mutable std::vector<SplineSample> samples_;
    mutable std::vector<ChordBlock> blocks_;
    // Project's box distance of each block, worked out once per call and read by both passes.
    mutable std::vector<float> blockSq_;
    mutable float extent_ = 0.0f;  // largest coordinate of any sample, by magnitude
    mutable float length_ = 0.0f;
    mutable bool dirty_ = true;
};

}  // namespace engine
