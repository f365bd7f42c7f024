#pragma once
#include "Quat.h"
#include "Vec3.h"

namespace engine {

/// Column-major 4x4 matrix (m[col * 4 + row]), as OpenGL reads it.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4 identity() { return {}; }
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

}  // namespace engine
