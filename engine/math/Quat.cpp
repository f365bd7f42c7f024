/*
 * Builds, inverts and blends rotations held as unit quaternions, with angles passed in degrees and
 * halved before they reach Maths. Euler composes half-turn pairs from Half, and eulerAngles undoes
 * that same axis order, so the two must change together. RotateTowards measures the gap with Angle
 * and hands a fraction to Slerp, which falls back on Lerp for close inputs.
 */
#include "Quat.h"

#include <cmath>

#include "Maths.h"

namespace engine {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = Maths::Sin(h);
    return {n.x * s, n.y * s, n.z * s, Maths::Cos(h)};
}

Quat::HalfTurn Quat::Half(float degrees) {
    // Most poses turn about one axis only: a zero angle's pair is the same every time and is
    // worked out once.
    static const HalfTurn none{Maths::Sin(0.0f), Maths::Cos(0.0f)};
    if (degrees == 0.0f && !std::signbit(degrees)) return none;
    HalfTurn t;
    Maths::SinCos(degrees * Mathf::Deg2Rad * 0.5f, t.s, t.c);
    return t;
}

// The product applies z to a vector first, then x, then y.
Quat Quat::Euler(HalfTurn hx, HalfTurn hy, HalfTurn hz) {
    // AngleAxis about the unit axes (which normalise to themselves), component by component.
    const Quat qy{0.0f * hy.s, 1.0f * hy.s, 0.0f * hy.s, hy.c};
    const Quat qx{1.0f * hx.s, 0.0f * hx.s, 0.0f * hx.s, hx.c};
    const Quat qz{0.0f * hz.s, 0.0f * hz.s, 1.0f * hz.s, hz.c};
    return qy * qx * qz;
}

Quat Quat::Euler(float x, float y, float z) { return Euler(Half(x), Half(y), Half(z)); }

// Holds only for a unit quaternion; nothing is normalised here.
Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w (q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
}

static float Wrap360(float deg) {
    // fmod keeps the sign, so -30 becomes 330.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Values a hair under a full turn, including tiny negatives just shifted up, read as 0.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

Vec3 Quat::eulerAngles() const {
    Quat q = normalized();
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float ex, ey, ez;
    // m12 is -sin(x). Within about a quarter degree of straight up or down, y and z turn about the
    // same axis, so z is set to 0 and y carries the combined turn.
    if (m12 < -0.99999f || m12 > 0.99999f) {
        ex = (m12 < 0 ? 90.0f : -90.0f);
        float m20 = 2 * (q.x * q.z - q.w * q.y);
        float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        ey = Maths::Atan2(-m20, m00) * Mathf::Rad2Deg;
        ez = 0;
    } else {
        ex = Maths::Asin(-m12) * Mathf::Rad2Deg;
        float m02 = 2 * (q.x * q.z + q.w * q.y);
        float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        float m10 = 2 * (q.x * q.y + q.w * q.z);
        float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        ey = Maths::Atan2(m02, m22) * Mathf::Rad2Deg;
        ez = Maths::Atan2(m10, m11) * Mathf::Rad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-10f) return identity();
    Vec3 r = Vec3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // Looking straight along up: pick any right that is perpendicular.
        r = Vec3::Cross(std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward(), f);
        // Leaves the chosen axis minus its part along f.
        r = Vec3::Cross(f, r);
    }
    r = r.normalized();
    Vec3 u = Vec3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch solves first for a component of magnitude at least about 0.5, making s four
    // times it, so no division is by a tiny number. A half turn about y has diagonal (-1, 1, -1):
    // s = 4 and q = (0, 1, 0, 0).
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = Vec3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite vectors give a vanishing cross product, so any perpendicular axis serves; up
    // replaces right when a lies along right.
    if (d < -0.999999f) {
        Vec3 axis = Vec3::Cross(Vec3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // (sin, 1 + cos) of the full angle is proportional to (sin, cos) of its half.
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping takes the shorter way.
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal inputs would divide by a sine close to zero.
    if (d > 0.9995f) return Lerp(a, b, t);
    float th = Maths::Acos(d);
    float s = Maths::Sin(th);
    float wa = Maths::Sin((1 - t) * th) / s, wb = Maths::Sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

float Quat::Angle(Quat a, Quat b) {
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    // The dot product is the cosine of half the angle. Gaps under about 0.16 degrees count as 0,
    // which makes RotateTowards land on its target.
    return d > 0.999999f ? 0.0f : Maths::Acos(std::fmin(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3.
    return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

}  // namespace engine
