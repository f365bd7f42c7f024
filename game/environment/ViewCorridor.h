#pragma once
// The space the camera looks through at the play: the road of the level (the track curve, and
// beyond its end the straight finale road with the platforms), and the line from the camera to
// what it follows. Ambient objects that come into it fade out, so nothing opaque ever stands
// between the camera and the character, the end enemy or the platforms. A plain value, rebuilt
// when a level hands over a new curve.
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {
class SplineCurve;
}

using engine::SplineCurve;
using engine::Vec3;

class ViewCorridor {
public:
    /// Half width of the clear band either side of the road's centre line, world units.
    static constexpr float kHalfWidth = 22.0f;
    /// How far the finale's straight road reaches past the end of the track.
    static constexpr float kFinaleLength = 420.0f;
    /// Clouds nearer to the camera than this (plus their own radius) are cleared too: close
    /// up, even a cloud off to the side fills a third of the screen.
    static constexpr float kNearCamera = 70.0f;

    /// Lays the band along the curve (every few units) and along its end direction.
    void Build(const SplineCurve& curve);
    /// The band as an open polyline of points on the ground plane (y ignored).
    void SetPoints(std::vector<Vec3> points);
    const std::vector<Vec3>& points() const { return points_; }
    bool empty() const { return points_.empty(); }

    /// Whether a ball at `centre` of `radius` reaches into the band (measured across the
    /// ground, so a cloud high over the road counts), or into the line of sight from `eye` to
    /// `focus`, or comes within kNearCamera of the eye.
    bool Touches(Vec3 centre, float radius, Vec3 eye, Vec3 focus) const;

private:
    // Ground-plane bounds of each segment, so that a test skips the far ones without measuring.
    struct Bounds {
        float minX, maxX, minZ, maxZ;
    };
    void IndexSegments();
    std::vector<Vec3> points_;
    std::vector<Bounds> segmentBounds_;
};
