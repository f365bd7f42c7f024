#pragma once
#include "Quat.h"
#include "Vec3.h"

namespace engine {

/// Column-major 4x4 matrix (m[col * 4 + row]), as OpenGL reads it.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4 identity() { return {}; }
    // Inline: a transform's refresh makes its local matrix and multiplies it straight away.
    static Matrix4 TRS(Vec3 t, Quat r, Vec3 s);
    /// Perspective projection for the left-handed world, depth -1..1 (GL clip space).
    static Matrix4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Matrix4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    Matrix4 operator*(const Matrix4& o) const;
    /// The translation column of this * TRS(t, r, s) (which does not depend on r or s), to the
    /// last bit what the full product puts there.
    Vec3 TranslationOfProduct(Vec3 t) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    /// Full homogeneous transform; returns w through the out-parameter.
    Vec3 MultiplyPointW(Vec3 p, float& w) const;
    Matrix4 InverseAffine() const;
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    float& operator()(int row, int col) { return m[col * 4 + row]; }
};

inline Matrix4 Matrix4::TRS(Vec3 t, Quat q, Vec3 s) {
    Matrix4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    r(0, 1) = 2 * (xy - wz) * s.y;
    r(0, 2) = 2 * (xz + wy) * s.z;
    r(1, 0) = 2 * (xy + wz) * s.x;
    r(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    r(1, 2) = 2 * (yz - wx) * s.z;
    r(2, 0) = 2 * (xz - wy) * s.x;
    r(2, 1) = 2 * (yz + wx) * s.y;
    r(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

}  // namespace engine
