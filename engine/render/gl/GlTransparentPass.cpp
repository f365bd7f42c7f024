// The transparent pass: blended meshes back to front, then particles as camera-facing quads,
// with depth test on and depth writes off.
#include "GlRenderHelpers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

using namespace GlRender;

// Expects transparent_ to be sorted back to front already. The blend and depth state is set even
// when the list is empty, because DrawParticles and DrawWorldText set none of their own.
void GlRenderer::DrawTransparentMeshes(const Matrix4& vp, Vec3 camPos, const Light* sun) {
    glEnable(GL_BLEND);
    // Alpha takes a source factor of one so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!transparent_.empty()) {
        SetMeshFrameUniforms(blendShader_, vp, camPos, sun);
        // Back to front must hold, so only neighbours in that order that share a mesh and a
        // material draw together.
        auto same = [](const DrawItem& a, const DrawItem& b) {
            // One instanced draw has one set of uniforms and one front-face winding, so shadow
            // reception and mirroring (a negative determinant) must match too.
            return a.mesh == b.mesh && a.material == b.material &&
                   a.renderer->receiveShadows == b.renderer->receiveShadows &&
                   (Determinant3(a.renderer->transform()->localToWorldMatrix()) < 0) ==
                       (Determinant3(b.renderer->transform()->localToWorldMatrix()) < 0);
        };
        // Each run starts with its own first item, so a batch is never empty and i moves on. The
        // order A A B A gives batches of 2, 1 and 1: the last A must not jump over B.
        for (size_t i = 0; i < transparent_.size();) {
            batch_.clear();
            size_t j = i;
            while (j < transparent_.size() && same(transparent_[i], transparent_[j]))
                batch_.push_back(&transparent_[j++]);
            DrawMeshes(batch_.data(), batch_.size(), blendShader_);
            i = j;
        }
    }
}

// Draws the quads gathered in billboard_ and empties it for the next group. billboardShader_ must
// be in use, since the mode is set on the current program.
void GlRenderer::FlushBillboards(int mode, GLuint texture) {
    if (billboard_.empty()) return;
    size_t quads = billboard_.size() / 4;
    // Four vertices make a quad of six indices, so 40 vertices need 60 indices and give 20
    // triangles.
    EnsureQuadIndices(quads);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    // Giving the buffer new storage on each flush lets the driver keep the old data for draws
    // still in flight instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboard_.size() * sizeof(BillboardVertex)),
                 billboard_.data(), GL_STREAM_DRAW);
    glUniform1i(billboardShader_.Uniform("uMode"), mode);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(quads * 2);
    billboard_.clear();
}

void GlRenderer::DrawParticles(Camera& cam, const Matrix4& vp) {
    Vec3 camPos = cam.transform()->position();
    Vec3 right = cam.transform()->right(), up = cam.transform()->up();
    const auto& all = ParticleSystem::All();
    order_.clear();
    for (size_t i = 0; i < all.size(); ++i) {
        ParticleSystem* ps = all[i];
        if (ps->particleCount() == 0 || !ps->isActiveAndEnabled()) continue;
        if (!(cam.cullingMask & (1u << (ps->gameObject()->layer & 31)))) continue;
        // The negated squared distance makes an ascending sort put the farthest system first:
        // distances 3 and 5 become -9 and -25. Equal distances fall back to the index. Particles
        // within one system are not sorted.
        order_.push_back({-(ps->transform()->position() - camPos).sqrMagnitude(), static_cast<int>(i)});
    }
    if (order_.empty()) return;
    std::sort(order_.begin(), order_.end());
    billboardShader_.Use();
    glUniformMatrix4fv(billboardShader_.Uniform("uViewProj"), 1, GL_FALSE, vp.m);
    glUniform1i(billboardShader_.Uniform("uTex"), 0);
    SetFogUniforms(billboardShader_, camPos);
    // No system wants mode -1, so the first one always sets mode and texture; the flush it
    // triggers finds nothing to draw.
    int mode = -1;
    GLuint tex = 0;
    for (auto& [d, index] : order_) {
        ParticleSystem* ps = all[static_cast<size_t>(index)];
        const Material* m = ps->material.get();
        int wantMode = m && m->mainTexture ? 1 : 0;
        GLuint wantTex = wantMode == 1 ? TextureFor(m->mainTexture.get()) : whiteTex_;
        // Neighbours in the order with the same mode and texture share a draw even if their
        // materials differ in colour, as the tint goes into the vertices.
        if (wantMode != mode || wantTex != tex) {
            FlushBillboards(mode, tex);
            mode = wantMode;
            tex = wantTex;
        }
        Rgba tint = m ? m->color : Rgba::white();
        Vec3 s = ps->transform()->lossyScale();
        // Quads stay square, so a local-space system grows by its largest axis: a scale of (1, -3,
        // 2) gives 3.
        float scale = ps->main.simulationSpace == ParticleSystem::SimulationSpace::Local
                          ? std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)})
                          : 1.0f;
        const ParticleSystem::Particle* p = ps->particles();
        for (int i = 0; i < ps->particleCount(); ++i) {
            Vec3 c = ps->WorldPosition(p[i]);
            float half = p[i].size * 0.5f * scale;
            Vec3 r = right * half, u = up * half;
            if (p[i].rotation != 0.0f) {
                float a = p[i].rotation * Mathf::Deg2Rad, ca = std::cos(a), sa = std::sin(a);
                // Both axes are computed from the old r and u before either is replaced. At 90
                // degrees r becomes u and u becomes -r, a counter-clockwise turn on screen.
                Vec3 r2 = r * ca + u * sa, u2 = u * ca - r * sa;
                r = r2;
                u = u2;
            }
            uint32_t col = Pack(p[i].color * tint);
            billboard_.push_back({c.x - r.x - u.x, c.y - r.y - u.y, c.z - r.z - u.z, 0, 0, col});
            billboard_.push_back({c.x - r.x + u.x, c.y - r.y + u.y, c.z - r.z + u.z, 0, 1, col});
            billboard_.push_back({c.x + r.x + u.x, c.y + r.y + u.y, c.z + r.z + u.z, 1, 1, col});
            billboard_.push_back({c.x + r.x - u.x, c.y + r.y - u.y, c.z + r.z - u.z, 1, 0, col});
        }
        stats_.particles += ps->particleCount();
    }
    // Draws the last group, which no later change of texture would flush.
    FlushBillboards(mode, tex);
}

}  // namespace engine
