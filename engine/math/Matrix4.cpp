#include "Matrix4.h"

#include <cmath>
#include <cstring>

#include "Maths.h"

namespace engine {

Matrix4 Matrix4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Matrix4 r;
    float t = 1.0f / Maths::Tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    for (float& v : r.m) v = 0;
    r(0, 0) = t / aspect;
    r(1, 1) = t;
    // Left-handed view space looks along +z.
    r(2, 2) = (f + n) / (f - n);
    r(2, 3) = -2 * f * n / (f - n);
    r(3, 2) = 1;
    return r;
}

// The bottom row stays 0, 0, 0, 1, so w remains 1 and no divide is needed.
Matrix4 Matrix4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Matrix4 r;
    r(0, 0) = 2 / (rt - l);
    r(1, 1) = 2 / (t - b);
    r(2, 2) = 2 / (f - n);
    r(0, 3) = -(rt + l) / (rt - l);
    r(1, 3) = -(t + b) / (t - b);
    r(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    // Column c of the product is the sum of this matrix's columns weighted by o's column c,
    // four rows at once. Each element is still ((((0 + a0 b0) + a1 b1) + a2 b2) + a3 b3), the
    // same products added in the same order as one element at a time.
    using Column = float __attribute__((vector_size(16)));
    Column a[4];
    std::memcpy(a, m, sizeof a);
    Matrix4 r;
    auto column = [&](int c) {
        const float* b = &o.m[c * 4];
        Column s = Column{0, 0, 0, 0} + a[0] * b[0];
        s += a[1] * b[1];
        s += a[2] * b[2];
        s += a[3] * b[3];
        std::memcpy(&r.m[c * 4], &s, sizeof s);
    };
    column(0);
    column(1);
    column(2);
    column(3);
    return r;
}

Vec3 Matrix4::TranslationOfProduct(Vec3 t) const {
    // Column 3 of the product, summed as operator* sums it: TRS's column 3 is (t, 1).
    using Column = float __attribute__((vector_size(16)));
    Column a[4];
    std::memcpy(a, m, sizeof a);
    Column s = Column{0, 0, 0, 0} + a[0] * t.x;
    s += a[1] * t.y;
    s += a[2] * t.z;
    s += a[3] * 1.0f;
    return {s[0], s[1], s[2]};
}

// Leaves out the bottom row and does no divide, so the result is complete only for affine
// matrices; use MultiplyPointW for a projection.
Vec3 Matrix4::MultiplyPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Matrix4::MultiplyPointW(Vec3 p, float& w) const {
    w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return MultiplyPoint(p);
}

// Leaves out the fourth column, so directions turn and scale but do not move.
Vec3 Matrix4::MultiplyVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4 Matrix4::InverseAffine() const {
    // Inverse of the upper 3x3 by cofactors, then the translation.
    const Matrix4& a = *this;
    float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    Matrix4 r;
    // A matrix that flattens space has no inverse and yields the identity. The limit is absolute:
    // a uniform scale of 1e-7 has a determinant of about 1e-21 and also ends here.
    if (std::fabs(det) < 1e-20f) return r;
    float id = 1.0f / det;
    r(0, 0) = c00 * id;
    r(0, 1) = (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * id;
    r(0, 2) = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * id;
    r(1, 0) = c01 * id;
    r(1, 1) = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * id;
    r(1, 2) = (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * id;
    r(2, 0) = c02 * id;
    r(2, 1) = (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * id;
    r(2, 2) = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * id;
    Vec3 t{a(0, 3), a(1, 3), a(2, 3)};
    // Undoing p' = A * p + t gives p = A⁻¹ * p' - A⁻¹ * t, so this needs the finished 3x3 part of
    // r.
    for (int i = 0; i < 3; ++i) r(i, 3) = -(r(i, 0) * t.x + r(i, 1) * t.y + r(i, 2) * t.z);
    return r;
}

}  // namespace engine
