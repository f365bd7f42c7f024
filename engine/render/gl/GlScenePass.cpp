// The scene pass: the meshes the camera sees, split into opaque and blended queues; the opaque
// ones front to back with the shadow map; then the sky behind them.
#include "../../core/GameObject.h"
#include "../../core/Transform.h"
#include "../Camera.h"
#include "../Light.h"
#include "../Material.h"
#include "../Mesh.h"
#include "../MeshRenderer.h"
#include "../RenderSettings.h"
#include "GlRenderHelpers.h"

namespace engine {

using namespace GlRender;

void GlRenderer::CollectVisibleMeshes(Camera& cam, const Matrix4& vp, Vec3 camPos) {
    Plane planes[6], shadowBox[6];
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
    const GlShader* current = &meshShader_;
    for (const DrawItem& it : opaque_) {
        const GlShader& want = it.inShadowBox ? meshShader_ : unshadowedMeshShader_;
        if (&want != current) {
            want.Use();
            current = &want;
        }
        DrawMesh(it, want);
    }
}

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
    glUniform1i(sh.Uniform("uShadowMap"), 1);
    glUniform1i(sh.Uniform("uMainTex"), 0);
    SetFogUniforms(sh, camPos);
}

void GlRenderer::DrawMesh(const DrawItem& it, const GlShader& meshShader_) {
    GlMeshData* d = MeshFor(*it.mesh);
    if (d->indexCount == 0) return;
    const Matrix4& model = it.renderer->transform()->localToWorldMatrix();
    float nm[9];
    NormalMatrix(model, nm);
    glUniformMatrix4fv(meshShader_.Uniform("uModel"), 1, GL_FALSE, model.m);
    glUniformMatrix3fv(meshShader_.Uniform("uNormalMat"), 1, GL_FALSE, nm);
    const Material& m = *it.material;
    int mode = m.shader == ShaderKind::Lit ? 0 : (m.shader == ShaderKind::VerticalFog ? 2 : 1);
    glUniform1i(meshShader_.Uniform("uMode"), mode);
    glUniform4f(meshShader_.Uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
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
    // A mirroring scale turns the winding around.
    glFrontFace(Determinant3(model) < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(d->vao);
    glDrawElements(GL_TRIANGLES, d->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    ++stats_.meshes;
    stats_.triangles += d->indexCount / 3;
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
