// The scene pass: the meshes the camera sees, split into opaque and blended queues; the opaque
// ones front to back with the shadow map; then the sky behind them.
#include <algorithm>
#include <tuple>

#include "GlRenderHelpers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

using namespace GlRender;

void GlRenderer::CollectVisibleMeshes(Camera& cam, const Matrix4& vp, Vec3 camPos) {
    // The shadow box is read only while valid; zeroed so no path reads it unset.
    Plane planes[6], shadowBox[6] = {};
    FrustumPlanes(vp, planes);
    if (shadowValid_) FrustumPlanes(lightVP_, shadowBox);
    opaque_.clear();
    transparent_.clear();
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->isVisible() || r->destroyRequested()) continue;
        if (!(cam.cullingMask & (1u << (r->gameObject()->layer & 31)))) continue;
        Material* m = r->sharedMaterials[0].get();
        if (m->shader == ShaderKind::Sky) continue;
        Bounds b = r->bounds();
        if (!BoxVisible(planes, b)) continue;
        // Opaque things sort by the nearest point of their box, so a long road that starts at
        // the camera draws early and hides what lies beyond it; blended ones by their centre.
        float d = (b.center - camPos).magnitude();
        if (!m->transparent()) {
            Vec3 lo = b.min(), hi = b.max();
            Vec3 q{std::clamp(camPos.x, lo.x, hi.x), std::clamp(camPos.y, lo.y, hi.y),
                   std::clamp(camPos.z, lo.z, hi.z)};
            d = (q - camPos).magnitude();
        }
        bool inShadowBox = shadowValid_ && r->receiveShadows && BoxVisible(shadowBox, b);
        DrawItem it{r, m, r->mesh.get(), d, inShadowBox};
        (m->transparent() ? transparent_ : opaque_).push_back(it);
    }
    // Opaque front to back lets the depth test skip hidden pixels; transparent back to front.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

namespace {
// What a batch shares of its materials: everything but the colour, which goes per instance.
// Copies of one material made for a renderer (each with its own colour) so still draw together.
using MaterialLook = std::tuple<int, const void*, float, float, float, const void*>;
MaterialLook BatchKey(const Material& m) {
    // The vertical fog reads its own properties: those materials batch only with themselves.
    const void* own = m.shader == ShaderKind::VerticalFog ? &m : nullptr;
    return {static_cast<int>(m.shader), m.mainTexture.get(), m.emission.r, m.emission.g, m.emission.b, own};
}
}  // namespace

void GlRenderer::DrawOpaqueMeshes(const Matrix4& vp, Vec3 camPos, const Light* sun) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    glActiveTexture(GL_TEXTURE1);
    // The shadow sampler needs a depth texture with comparison bound even on a frame that made
    // no shadow map (WebGL fails every draw otherwise): the lit one of a single texel.
    glBindTexture(GL_TEXTURE_2D, shadowValid_ ? shadowTex_ : litShadowTex_);
    glActiveTexture(GL_TEXTURE0);
    SetMeshFrameUniforms(unshadowedMeshShader_, vp, camPos, sun);
    SetMeshFrameUniforms(meshShader_, vp, camPos, sun);
    // Meshes that share a mesh, a material and their shadow lookup draw as one instanced call.
    // The groups keep the order of their nearest member, so the front-to-back order still
    // holds between groups.
    // Sorting the items by their batch (then by distance) gathers each batch; the batches
    // then go in the order of their nearest member. The vectors are kept, so a steady frame
    // allocates nothing.
    auto keyOf = [this](size_t i) {
        const DrawItem& it = opaque_[i];
        int flags = (it.inShadowBox ? 1 : 0) | (it.renderer->receiveShadows ? 2 : 0) |
                    (Determinant3(it.renderer->transform()->localToWorldMatrix()) < 0 ? 4 : 0);
        return std::make_tuple(it.mesh, BatchKey(*it.material), flags, i);
    };
    batchOrder_.resize(opaque_.size());
    for (size_t i = 0; i < opaque_.size(); ++i) batchOrder_[i] = i;
    std::sort(batchOrder_.begin(), batchOrder_.end(), [&](size_t x, size_t y) { return keyOf(x) < keyOf(y); });
    batchGroups_.clear();
    for (size_t i = 0; i < batchOrder_.size();) {
        auto k = keyOf(batchOrder_[i]);
        size_t j = i + 1;
        while (j < batchOrder_.size()) {
            auto n = keyOf(batchOrder_[j]);
            if (std::get<0>(n) != std::get<0>(k) || std::get<1>(n) != std::get<1>(k) ||
                std::get<2>(n) != std::get<2>(k))
                break;
            ++j;
        }
        batchGroups_.push_back({batchOrder_[i], i, j - i});
        i = j;
    }
    std::sort(batchGroups_.begin(), batchGroups_.end());
    batch_.resize(batchOrder_.size());
    for (size_t i = 0; i < batchOrder_.size(); ++i) batch_[i] = &opaque_[batchOrder_[i]];
    std::vector<const DrawItem*>& order = batch_;
    const GlShader* current = &meshShader_;
    for (auto [nearest, first, count] : batchGroups_) {
        const DrawItem& it = *order[first];
        const GlShader& want = it.inShadowBox ? meshShader_ : unshadowedMeshShader_;
        if (&want != current) {
            want.Use();
            current = &want;
        }
        DrawMeshes(&order[first], count, want);
    }
}

// Leaves sh in use. With no sun, the light colour and shadow strength become zero and the ambient
// term remains. Colours are multiplied by intensity here, so a red of 0.5 at intensity 2 is sent
// as 1.0.
void GlRenderer::SetMeshFrameUniforms(const GlShader& sh, const Matrix4& vp, Vec3 camPos, const Light* sun) {
    sh.Use();
    glUniformMatrix4fv(sh.Uniform("uViewProj"), 1, GL_FALSE, vp.m);
    glUniformMatrix4fv(sh.Uniform("uLightVP"), 1, GL_FALSE, lightVP_.m);
    SetVec3(sh.Uniform("uLightDir"), lightDir_);
    Rgba lc = sun ? sun->color : Rgba::black();
    float li = sun ? sun->intensity : 0.0f;
    glUniform3f(sh.Uniform("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
    Rgba amb = RenderSettings::ambientLight;
    float ai = RenderSettings::ambientIntensity;
    glUniform3f(sh.Uniform("uAmbient"), amb.r * ai, amb.g * ai, amb.b * ai);
    glUniform1f(sh.Uniform("uShadowStrength"), sun ? std::clamp(sun->shadowStrength, 0.0f, 1.0f) : 0.0f);
    // Samplers take texture unit numbers, not texture names; these must match the units chosen in
    // DrawOpaqueMeshes.
    glUniform1i(sh.Uniform("uShadowMap"), 1);
    glUniform1i(sh.Uniform("uMainTex"), 0);
    SetFogUniforms(sh, camPos);
}

void GlRenderer::UploadInstances(const MeshRenderer* const* renderers, const Material* const* materials, size_t count) {
    instances_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Matrix4& model = renderers[i]->transform()->localToWorldMatrix();
        std::copy(model.m, model.m + 16, instances_[i].model);
        if (!materials) continue;
        NormalMatrix(model, instances_[i].normal);
        Rgba c = materials[i]->color;
        instances_[i].tint[0] = c.r, instances_[i].tint[1] = c.g, instances_[i].tint[2] = c.b,
        instances_[i].tint[3] = c.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(InstanceData)), instances_.data(),
                 GL_STREAM_DRAW);
}

void GlRenderer::DrawMeshes(const DrawItem* const* items, size_t count, const GlShader& meshShader_) {
    const DrawItem& it = *items[0];
    GlMeshData* d = MeshFor(*it.mesh);
    if (d->indexCount == 0 || count == 0) return;
    casters_.resize(count);
    tints_.resize(count);
    for (size_t i = 0; i < count; ++i) casters_[i] = items[i]->renderer, tints_[i] = items[i]->material;
    UploadInstances(casters_.data(), tints_.data(), count);
    const Matrix4& model = it.renderer->transform()->localToWorldMatrix();
    const Material& m = *it.material;
    int mode = m.shader == ShaderKind::Lit ? 0 : (m.shader == ShaderKind::VerticalFog ? 2 : 1);
    glUniform1i(meshShader_.Uniform("uMode"), mode);
    SetRgb(meshShader_.Uniform("uEmission"), m.emission);
    glUniform1i(meshShader_.Uniform("uShadowOn"), shadowValid_ && mode == 0 && it.renderer->receiveShadows ? 1 : 0);
    if (mode == 2) {
        const Bounds& b = it.mesh->bounds();
        float bottom = m.HasProperty("_Bottom") ? m.GetFloat("_Bottom") : b.min().y;
        float height = m.HasProperty("_Height") ? m.GetFloat("_Height") : b.size().y;
        glUniform2f(meshShader_.Uniform("uVFog"), bottom, height);
    }
    if (m.mainTexture) {
        glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture.get()));
        glUniform1i(meshShader_.Uniform("uHasTex"), 1);
    } else {
        glBindTexture(GL_TEXTURE_2D, whiteTex_);
        glUniform1i(meshShader_.Uniform("uHasTex"), 0);
    }
    // A mirroring scale turns the winding around (a batch holds only one kind).
    glFrontFace(Determinant3(model) < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(d->vao);
    BindInstanceAttributes();
    glDrawElementsInstanced(GL_TRIANGLES, d->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++stats_.drawCalls;
    stats_.meshes += static_cast<int>(count);
    stats_.triangles += static_cast<int>(count) * (d->indexCount / 3);
}

void GlRenderer::DrawSky(Camera& cam) {
    const Material& m = *RenderSettings::skybox;
    auto col = [&](const char* name, Rgba fallback) { return m.HasProperty(name) ? m.GetColor(name) : fallback; };
    Rgba topA = col("_TopColor", m.color);
    Rgba horA = col("_HorizonColor", Rgba::Lerp(topA, Rgba::white(), 0.6f));
    Rgba botA = col("_BottomColor", horA);
    Rgba topB = col("_TopColor2", topA), horB = col("_HorizonColor2", horA), botB = col("_BottomColor2", botA);
    skyShader_.Use();
    float t = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f);
    Transform* tr = cam.transform();
    SetVec3(skyShader_.Uniform("uForward"), tr->forward());
    SetVec3(skyShader_.Uniform("uRight"), tr->right() * (t * cam.aspect()));
    SetVec3(skyShader_.Uniform("uUp"), tr->up() * t);
    SetRgb(skyShader_.Uniform("uTopA"), topA);
    SetRgb(skyShader_.Uniform("uHorizonA"), horA);
    SetRgb(skyShader_.Uniform("uBottomA"), botA);
    SetRgb(skyShader_.Uniform("uTopB"), topB);
    SetRgb(skyShader_.Uniform("uHorizonB"), horB);
    SetRgb(skyShader_.Uniform("uBottomB"), botB);
    glUniform1f(skyShader_.Uniform("uBlend"), m.GetFloat("_Blend"));
    glUniform2i(skyShader_.Uniform("uGrid"), kSkyColumns, kSkyRows);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    // A grid of kSkyColumns x kSkyRows quads; the gradient is worked out per vertex, so the
    // per-pixel cost is one interpolated colour.
    glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
    ++stats_.drawCalls;
    stats_.triangles += kSkyColumns * kSkyRows * 2;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine
