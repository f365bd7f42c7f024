#pragma once
// Small pieces the renderer's passes share: colour packing, frustum tests, the mesh vertex
// layout and the GPU copy of a mesh. Internal to engine/render/gl.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "GlApi.h"
#include "GlContext.h"
#include "GlRenderer.h"
#include "GlTextureMemory.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/Bounds.h"

namespace engine {

namespace GlRender {

inline uint32_t Pack(Rgba c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

struct Plane {
    float a, b, c, d;
};

// The six planes of a view-projection matrix, normals pointing inside.
inline void FrustumPlanes(const Matrix4& m, Plane out[6]) {
    auto row = [&](int r) { return Plane{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
    Plane r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Plane x, Plane y, float s) {
        return Plane{x.a + s * y.a, x.b + s * y.b, x.c + s * y.c, x.d + s * y.d};
    };
    out[0] = add(r3, r0, 1);
    out[1] = add(r3, r0, -1);
    out[2] = add(r3, r1, 1);
    out[3] = add(r3, r1, -1);
    out[4] = add(r3, r2, 1);
    out[5] = add(r3, r2, -1);
}

inline bool BoxVisible(const Plane planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        float d = p.a * b.center.x + p.b * b.center.y + p.c * b.center.z + p.d;
        float r = std::fabs(p.a) * b.extents.x + std::fabs(p.b) * b.extents.y + std::fabs(p.c) * b.extents.z;
        if (d + r < 0) return false;
    }
    return true;
}

// The inverse transpose of the upper 3x3, for normals under non-uniform scale.
inline void NormalMatrix(const Matrix4& model, float out[9]) {
    Matrix4 inv = model.InverseAffine();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv(c, r);
}

inline float Determinant3(const Matrix4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

inline constexpr int kSkyColumns = 8, kSkyRows = 48;

struct MeshVertex {
    float px, py, pz, nx, ny, nz;
    uint32_t color;
    float u, v;
};

inline void SetVec3(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }
inline void SetRgb(GLint loc, Rgba c) { glUniform3f(loc, c.r, c.g, c.b); }

}  // namespace GlRender

// A mesh's buffers on the GPU, remade when the mesh changes or the context was replaced.
struct GlRenderer::GlMeshData {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0, generation = 0;
    ~GlMeshData() {
        if (!GlContext::live() || generation != GlContext::generation()) return;
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
    }
};

}  // namespace engine
