// The shadow pass: the depth of the shadow casters as the main directional light sees them,
// in a box fitted around the near part of the view.
#include <algorithm>

#include "GlRenderHelpers.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"

namespace engine {

using namespace GlRender;

void GlRenderer::RenderShadowMap(Camera& cam) {
    int size = QualitySettings::ShadowMapSize();
    if (size != shadowSize_ || !shadowFbo_) {
        if (!shadowFbo_) {
            glGenFramebuffers(1, &shadowFbo_);
            glGenTextures(1, &shadowTex_);
        }
        shadowSize_ = size;
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        GlTextureMemory::Set(shadowTex_, static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        glDrawBuffers(0, nullptr);
        glReadBuffer(GL_NONE);
    }
    Light* sun = Light::MainDirectional();
    Vec3 dir = sun->transform()->forward().normalized();
    // A square in the light's view around the slice of the view within the shadow distance.
    float dist = std::min(QualitySettings::shadowDistance, cam.farClipPlane);
    float t = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f);
    float hh = dist * t, hw = hh * cam.aspect();
    float sphere = std::sqrt(dist * dist * 0.25f + hh * hh + hw * hw);
    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up();
    Matrix4 lightView = Matrix4::TRS({}, Quat::LookRotation(dir, up), Vec3::one()).InverseAffine();
    // The slice is a narrow pyramid: the square that holds its corners as the light sees them
    // is much smaller than a sphere around it, and every texel covers less ground. Its side
    // moves in whole steps only, so a camera that turns a little does not make the texels
    // swim; a camera at rest keeps one square.
    const Transform* ct = cam.transform();
    Vec3 origin = ct->position(), fwd = ct->forward(), right = ct->right(), camUp = ct->up();
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f}, depth = 0.0f;
    for (float d : {cam.nearClipPlane, dist})
        for (int i = 0; i < 4; ++i) {
            float h = d * t, w = h * cam.aspect();
            Vec3 corner = origin + fwd * d + right * (i & 1 ? w : -w) + camUp * (i & 2 ? h : -h);
            Vec3 l = lightView.MultiplyPoint(corner);
            lo[0] = std::min(lo[0], l.x), hi[0] = std::max(hi[0], l.x);
            lo[1] = std::min(lo[1], l.y), hi[1] = std::max(hi[1], l.y);
            depth += l.z / 8.0f;
        }
    const float step = 4.0f;
    float side = std::ceil(std::max(hi[0] - lo[0], hi[1] - lo[1]) / step) * step;
    float radius = std::min(0.5f * side, sphere);
    Vec3 c{0.5f * (lo[0] + hi[0]), 0.5f * (lo[1] + hi[1]), depth};
    // Snapping the box to whole texels keeps shadow edges still while the camera moves.
    float texel = 2.0f * radius / static_cast<float>(size);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float behind = 60.0f;  // casters between the light and the box still cast into it
    Matrix4 proj =
        Matrix4::Ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - sphere - behind, c.z + sphere);
    lightVP_ = proj * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depthShader_.Use();
    glUniformMatrix4fv(depthShader_.Uniform("uLightVP"), 1, GL_FALSE, lightVP_.m);
    Plane planes[6];
    FrustumPlanes(lightVP_, planes);
    // Depth needs only the mesh and the winding: every caster of one mesh draws in one call.
    shadowCasters_.clear();
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->castShadows || !r->isVisible() || r->destroyRequested()) continue;
        const Material* m = r->sharedMaterials[0].get();
        if (m->shader != ShaderKind::Lit || m->transparent()) continue;
        if (!BoxVisible(planes, r->bounds())) continue;
        shadowCasters_.push_back(r);
    }
    auto keyOf = [](const MeshRenderer* r) {
        return std::make_pair(r->mesh.get(), Determinant3(r->transform()->localToWorldMatrix()) < 0);
    };
    std::sort(shadowCasters_.begin(), shadowCasters_.end(),
              [&](const MeshRenderer* a, const MeshRenderer* b) { return keyOf(a) < keyOf(b); });
    for (size_t i = 0; i < shadowCasters_.size();) {
        auto key = keyOf(shadowCasters_[i]);
        size_t j = i + 1;
        while (j < shadowCasters_.size() && keyOf(shadowCasters_[j]) == key) ++j;
        size_t count = j - i;
        GlMeshData* d = MeshFor(*key.first);
        if (d->indexCount) {
            UploadInstances(&shadowCasters_[i], nullptr, count);
            glFrontFace(key.second ? GL_CCW : GL_CW);
            glBindVertexArray(d->vao);
            BindInstanceAttributes();
            glDrawElementsInstanced(GL_TRIANGLES, d->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
            ++stats_.drawCalls;
            stats_.triangles += static_cast<int>(count) * (d->indexCount / 3);
            stats_.shadowCasters += static_cast<int>(count);
        }
        i = j;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glFrontFace(GL_CW);
    shadowValid_ = true;
}

}  // namespace engine
