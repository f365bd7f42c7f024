#include "GlRenderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "../../core/GameObject.h"
#include "../../core/Log.h"
#include "../../core/Transform.h"
#include "../../input/Input.h"
#include "../../ui/Canvas.h"
#include "../../ui/Font.h"
#include "../../ui/Text.h"
#include "../Camera.h"
#include "../Light.h"
#include "../Material.h"
#include "../Mesh.h"
#include "../MeshRenderer.h"
#include "../ParticleSystem.h"
#include "../QualitySettings.h"
#include "../RenderSettings.h"
#include "../ScreenCapture.h"
#include "../TextMesh.h"
#include "../Texture2D.h"
#include "GlContext.h"
#include "GlFontAtlas.h"
#include "GlShaderSources.h"

namespace engine {

namespace {
uint32_t Pack(Rgba c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

struct Plane {
    float a, b, c, d;
};

// The six planes of a view-projection matrix, normals pointing inside.
void FrustumPlanes(const Matrix4& m, Plane out[6]) {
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

bool BoxVisible(const Plane planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        float d = p.a * b.center.x + p.b * b.center.y + p.c * b.center.z + p.d;
        float r = std::fabs(p.a) * b.extents.x + std::fabs(p.b) * b.extents.y + std::fabs(p.c) * b.extents.z;
        if (d + r < 0) return false;
    }
    return true;
}

// The inverse transpose of the upper 3x3, for normals under non-uniform scale.
void NormalMatrix(const Matrix4& model, float out[9]) {
    Matrix4 inv = model.InverseAffine();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv(c, r);
}

float Determinant3(const Matrix4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

constexpr int kSkyColumns = 8, kSkyRows = 48;

struct MeshVertex {
    float px, py, pz, nx, ny, nz;
    uint32_t color;
    float u, v;
};

void SetVec3(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }
void SetRgb(GLint loc, Rgba c) { glUniform3f(loc, c.r, c.g, c.b); }
}  // namespace

struct GlRenderer::GlMeshData {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0, generation = 0;
    ~GlMeshData() {
        if (!GlContext::live || generation != GlContext::generation) return;
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
    }
};

namespace {
struct GlTextureData {
    GLuint id = 0;
    uint64_t version = 0, generation = 0;
    ~GlTextureData() {
        if (id && GlContext::live && generation == GlContext::generation) glDeleteTextures(1, &id);
    }
};
}  // namespace

GlRenderer::GlRenderer() {
    ++GlContext::generation;
    GlContext::live = true;
    ok_ = Init();
    if (ok_)
        ScreenCapture::supported = true;
    else
        Log::Error("Renderer: " + error_);
}

GlRenderer::~GlRenderer() {
    ScreenCapture::supported = false;
    GLuint fbos[] = {msFbo_, resolveFbo_, shadowFbo_};
    glDeleteFramebuffers(3, fbos);
    GLuint rbs[] = {msColor_, msDepth_};
    glDeleteRenderbuffers(2, rbs);
    GLuint texs[] = {resolveColor_, shadowTex_, whiteTex_};
    glDeleteTextures(3, texs);
    GLuint bufs[] = {billboardVbo_, quadIbo_, uiVbo_};
    glDeleteBuffers(3, bufs);
    GLuint vaos[] = {emptyVao_, billboardVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    GlContext::live = false;
}

bool GlRenderer::Init() {
    if (!glGetString(GL_VERSION)) {
        error_ = "no current OpenGL context";
        return false;
    }
    using namespace GlShaderSources;
    if (!meshShader_.Build("mesh", kMeshVS, kMeshFS, error_)) return false;
    if (!blendShader_.Build("blended mesh", kMeshVS, kMeshFS, error_, "#define BLENDED 1\n")) return false;
    if (!depthShader_.Build("depth", kDepthVS, kDepthFS, error_)) return false;
    if (!skyShader_.Build("sky", kSkyVS, kSkyFS, error_)) return false;
    if (!billboardShader_.Build("billboard", kBillboardVS, kBillboardFS, error_)) return false;
    if (!uiShader_.Build("interface", kUiVS, kUiFS, error_)) return false;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // The sample counts the driver really offers for colour targets.
    GLint counts = 0;
    glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &counts);
    if (counts > 0) {
        sampleCounts_.resize(static_cast<size_t>(counts));
        glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, counts, sampleCounts_.data());
    } else {
        for (int c = 2; c <= maxSamples_; c *= 2) sampleCounts_.push_back(c);
    }

    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &quadIbo_);

    glGenVertexArrays(1, &billboardVao_);
    glGenBuffers(1, &billboardVbo_);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BillboardVertex), reinterpret_cast<void*>(20));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BillboardVertex), reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), reinterpret_cast<void*>(28));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    const GLsizei st = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, reinterpret_cast<void*>(20));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(32));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(40));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(56));
    glBindVertexArray(0);

    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    uint32_t white = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    billboard_.reserve(4096);
    ui_.reserve(4096);
    uiBatches_.reserve(256);
    uiItems_.reserve(512);
    opaque_.reserve(2048);
    transparent_.reserve(512);
    order_.reserve(256);
    if (GLenum e = glGetError(); e != GL_NO_ERROR)
        Log::Warning("Renderer: GL error " + std::to_string(e) + " while starting");
    return true;
}

int GlRenderer::SupportedSamplesAtMost(int wanted) const {
    int best = 0;
    for (int c : sampleCounts_)
        if (c <= wanted && c > best) best = c;
    return best;
}

void GlRenderer::EnsureTargets(int w, int h) {
    // Never more samples than the quality class asks for: a driver that can only do more
    // (Mesa's software rasteriser offers 4x alone) would double the frame's cost, so such a
    // device draws without multisampling. An edge filter after the world pass was tried in its
    // place and cost as much as the whole world pass in software, so there is none.
    int samples = SupportedSamplesAtMost(QualitySettings::EffectiveSamples());
    if (w == targetW_ && h == targetH_ && samples == targetSamples_ && msFbo_) return;
    targetW_ = w;
    targetH_ = h;
    targetSamples_ = samples;
    if (!msFbo_) {
        glGenFramebuffers(1, &msFbo_);
        glGenRenderbuffers(1, &msColor_);
        glGenRenderbuffers(1, &msDepth_);
        glGenFramebuffers(1, &resolveFbo_);
        glGenTextures(1, &resolveColor_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: the frame target is incomplete");

    glBindTexture(GL_TEXTURE_2D, resolveColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
}

GlRenderer::GlMeshData* GlRenderer::MeshFor(const Mesh& mesh) {
    auto* d = static_cast<GlMeshData*>(mesh.rendererData.get());
    if (!d || d->generation != GlContext::generation) {
        auto fresh = std::make_shared<GlMeshData>();
        fresh->generation = GlContext::generation;
        glGenVertexArrays(1, &fresh->vao);
        glGenBuffers(1, &fresh->vbo);
        glGenBuffers(1, &fresh->ibo);
        glBindVertexArray(fresh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
        const GLsizei st = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(28));
        glBindVertexArray(0);
        mesh.rendererData = fresh;
        d = fresh.get();
    }
    if (d->version != mesh.version()) {
        static std::vector<MeshVertex> verts;
        size_t n = mesh.vertices.size();
        verts.resize(n);
        for (size_t i = 0; i < n; ++i) {
            Vec3 p = mesh.vertices[i];
            Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vec3::up();
            Rgba c = i < mesh.colors.size() ? mesh.colors[i] : Rgba::white();
            Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2{};
            verts[i] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, Pack(c), uv.x, uv.y};
        }
        glBindVertexArray(d->vao);
        glBindBuffer(GL_ARRAY_BUFFER, d->vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(MeshVertex)), verts.data(), GL_STATIC_DRAW);
        // Indices past the vertices would read outside the buffer: such triangles are dropped.
        static std::vector<uint32_t> idx;
        idx.clear();
        for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            idx.push_back(a);
            idx.push_back(b);
            idx.push_back(c);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d->ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
        d->indexCount = static_cast<GLsizei>(idx.size());
        d->version = mesh.version();
    }
    return d;
}

GLuint GlRenderer::TextureFor(const Texture2D* tex) {
    if (!tex) return whiteTex_;
    auto* d = static_cast<GlTextureData*>(tex->rendererData.get());
    if (!d || d->generation != GlContext::generation) {
        auto fresh = std::make_shared<GlTextureData>();
        fresh->generation = GlContext::generation;
        glGenTextures(1, &fresh->id);
        tex->rendererData = fresh;
        d = fresh.get();
    }
    if (d->version != tex->version()) {
        glBindTexture(GL_TEXTURE_2D, d->id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     tex->rgba().data());
        GLint filter = tex->filterMode == Texture2D::Filter::Point ? GL_NEAREST : GL_LINEAR;
        GLint wrap = tex->wrapMode == Texture2D::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        d->version = tex->version();
    }
    return d->id;
}

void GlRenderer::Mark(double& into) {
    if (!profilePasses) return;
    glFinish();
    double now = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    into += now - lastMark_;
    lastMark_ = now;
}

void GlRenderer::Render() {
    if (!ok_) return;
    if (profilePasses) {
        glFinish();
        lastMark_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    int w = std::max(1, Screen::width), h = std::max(1, Screen::height);
    stats_ = {};
    EnsureTargets(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    const auto& cams = Camera::allCameras();
    if (cams.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    shadowValid_ = false;
    // The list is static and reused by allCameras; copy the few pointers before drawing.
    Camera* list[8];
    size_t n = std::min<size_t>(cams.size(), 8);
    for (size_t i = 0; i < n; ++i) list[i] = cams[i];
    for (size_t i = 0; i < n; ++i) RenderCamera(*list[i], i == 0, w, h);
    DrawInterface(w, h);
    Mark(stats_.interfaceMs);
    FinishFrame(w, h);
    Mark(stats_.presentMs);
    auto& pending = ScreenCapture::pending();
    for (auto& path : pending)
        if (!SaveScreenshot(path.c_str())) Log::Warning("ScreenCapture: could not write " + path);
    pending.clear();
}

void GlRenderer::SetFogUniforms(const GlShader& s, Vec3 camPos) {
    SetVec3(s.Uniform("uCamPos"), camPos);
    SetRgb(s.Uniform("uFogColor"), RenderSettings::fogColor);
    glUniform3f(s.Uniform("uFogParams"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fog ? 1.0f : 0.0f);
}

void GlRenderer::RenderCamera(Camera& cam, bool first, int w, int h) {
    Vec3 camPos = cam.transform()->position();
    Matrix4 vp = cam.viewProjectionMatrix();
    bool skybox = cam.clearFlags == Camera::ClearFlags::Skybox && RenderSettings::skybox;
    GLbitfield clear = 0;
    // The sky covers every pixel the world leaves empty, so a camera that draws one needs no
    // colour clear (a full-screen write saved on every frame).
    if (cam.clearFlags == Camera::ClearFlags::SolidColor || (cam.clearFlags == Camera::ClearFlags::Skybox && !skybox) ||
        (first && !skybox))
        clear |= GL_COLOR_BUFFER_BIT;
    if (cam.clearFlags != Camera::ClearFlags::Nothing || first) clear |= GL_DEPTH_BUFFER_BIT;
    Rgba bg = cam.backgroundColor;
    if (cam.clearFlags == Camera::ClearFlags::Skybox && !RenderSettings::skybox && RenderSettings::fog)
        bg = RenderSettings::fogColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(clear);
    Mark(stats_.clearMs);

    Light* sun = Light::MainDirectional();
    if (first && sun && sun->shadows != LightShadows::None &&
        QualitySettings::shadows != QualitySettings::ShadowQuality::Disable && QualitySettings::shadowDistance > 0) {
        RenderShadowMap(cam);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glViewport(0, 0, w, h);
        Mark(stats_.shadowMs);
    }
    if (sun) lightDir_ = sun->transform()->forward().normalized();

    // Visible meshes, split by queue.
    Plane planes[6];
    FrustumPlanes(vp, planes);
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
        DrawItem it{r, m, r->mesh.get(), d};
        (m->transparent() ? transparent_ : opaque_).push_back(it);
    }
    // Opaque front to back lets the depth test skip hidden pixels; transparent back to front.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowValid_ ? shadowTex_ : 0);
    glActiveTexture(GL_TEXTURE0);
    SetMeshFrameUniforms(meshShader_, vp, camPos, sun);
    for (const DrawItem& it : opaque_) DrawMesh(it, meshShader_);
    Mark(stats_.opaqueMs);

    if (skybox) DrawSky(cam);
    Mark(stats_.skyMs);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!transparent_.empty()) {
        SetMeshFrameUniforms(blendShader_, vp, camPos, sun);
        for (const DrawItem& it : transparent_) DrawMesh(it, blendShader_);
    }
    Mark(stats_.transparentMs);
    glDisable(GL_CULL_FACE);
    DrawParticles(cam, vp);
    Mark(stats_.particleMs);
    DrawWorldText(cam, vp, false);
    glDisable(GL_DEPTH_TEST);
    DrawWorldText(cam, vp, true);
    Mark(stats_.textMs);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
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
    // A sphere around the slice of the view within the shadow distance.
    float dist = std::min(QualitySettings::shadowDistance, cam.farClipPlane);
    float t = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f);
    float hh = dist * t, hw = hh * cam.aspect();
    float radius = std::sqrt(dist * dist * 0.25f + hh * hh + hw * hw);
    Vec3 centre = cam.transform()->position() + cam.transform()->forward() * (dist * 0.5f);
    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up();
    Matrix4 lightView = Matrix4::TRS({}, Quat::LookRotation(dir, up), Vec3::one()).InverseAffine();
    Vec3 c = lightView.MultiplyPoint(centre);
    // Snapping the box to whole texels keeps shadow edges still while the camera moves.
    float texel = 2.0f * radius / static_cast<float>(size);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float behind = 60.0f;  // casters between the light and the box still cast into it
    Matrix4 proj =
        Matrix4::Ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - behind, c.z + radius);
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
    GLint modelLoc = depthShader_.Uniform("uModel");
    Plane planes[6];
    FrustumPlanes(lightVP_, planes);
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->castShadows || !r->isVisible() || r->destroyRequested()) continue;
        const Material* m = r->sharedMaterials[0].get();
        if (m->shader != ShaderKind::Lit || m->transparent()) continue;
        if (!BoxVisible(planes, r->bounds())) continue;
        GlMeshData* d = MeshFor(*r->mesh);
        if (!d->indexCount) continue;
        const Matrix4& model = r->transform()->localToWorldMatrix();
        glUniformMatrix4fv(modelLoc, 1, GL_FALSE, model.m);
        glFrontFace(Determinant3(model) < 0 ? GL_CCW : GL_CW);
        glBindVertexArray(d->vao);
        glDrawElements(GL_TRIANGLES, d->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        ++stats_.shadowCasters;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glFrontFace(GL_CW);
    shadowValid_ = true;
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
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::EnsureQuadIndices(size_t quads) {
    if (quads <= quadIboCapacity_) return;
    size_t cap = std::max<size_t>(quads, quadIboCapacity_ * 2 + 256);
    std::vector<uint32_t> idx(cap * 6);
    for (size_t q = 0; q < cap; ++q) {
        uint32_t b = static_cast<uint32_t>(q * 4);
        uint32_t* o = &idx[q * 6];
        o[0] = b;
        o[1] = b + 1;
        o[2] = b + 2;
        o[3] = b;
        o[4] = b + 2;
        o[5] = b + 3;
    }
    // The index buffer is shared by the billboard and interface arrays; binding it with no
    // array bound leaves both pointing at the same, now larger, buffer.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    quadIboCapacity_ = cap;
}

void GlRenderer::FlushBillboards(int mode, GLuint texture) {
    if (billboard_.empty()) return;
    size_t quads = billboard_.size() / 4;
    EnsureQuadIndices(quads);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboard_.size() * sizeof(BillboardVertex)),
                 billboard_.data(), GL_STREAM_DRAW);
    glUniform1i(billboardShader_.Uniform("uMode"), mode);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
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
        order_.push_back({-(ps->transform()->position() - camPos).sqrMagnitude(), static_cast<int>(i)});
    }
    if (order_.empty()) return;
    std::sort(order_.begin(), order_.end());
    billboardShader_.Use();
    glUniformMatrix4fv(billboardShader_.Uniform("uViewProj"), 1, GL_FALSE, vp.m);
    glUniform1i(billboardShader_.Uniform("uTex"), 0);
    SetFogUniforms(billboardShader_, camPos);
    int mode = -1;
    GLuint tex = 0;
    for (auto& [d, index] : order_) {
        ParticleSystem* ps = all[static_cast<size_t>(index)];
        const Material* m = ps->material.get();
        int wantMode = m && m->mainTexture ? 1 : 0;
        GLuint wantTex = wantMode == 1 ? TextureFor(m->mainTexture.get()) : whiteTex_;
        if (wantMode != mode || wantTex != tex) {
            FlushBillboards(mode, tex);
            mode = wantMode;
            tex = wantTex;
        }
        Rgba tint = m ? m->color : Rgba::white();
        Vec3 s = ps->transform()->lossyScale();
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
    FlushBillboards(mode, tex);
}

void GlRenderer::DrawWorldText(Camera& cam, const Matrix4& vp, bool onTop) {
    bool begun = false;
    GlFontAtlas* batchAtlas = nullptr;
    Vec3 camPos = cam.transform()->position();
    for (TextMesh* tm : TextMesh::All()) {
        if (tm->alwaysOnTop != onTop || tm->text.empty() || !tm->isActiveAndEnabled() || tm->destroyRequested())
            continue;
        if (!(cam.cullingMask & (1u << (tm->gameObject()->layer & 31)))) continue;
        GlFontAtlas* atlas = GlFontAtlas::For(tm->font.get());
        if (!atlas) continue;
        Transform* tr = tm->transform();
        Vec3 origin = tr->position();
        // Behind the camera or beyond the far plane: nothing to draw.
        float ahead = Vec3::Dot(origin - camPos, cam.transform()->forward());
        if (ahead < cam.nearClipPlane * 0.5f || ahead > cam.farClipPlane) continue;
        Vec3 ax, ay;
        if (tm->billboard) {
            Vec3 s = tr->lossyScale();
            ax = cam.transform()->right() * s.x;
            ay = cam.transform()->up() * s.y;
        } else {
            const Matrix4& m = tr->localToWorldMatrix();
            ax = {m(0, 0), m(1, 0), m(2, 0)};
            ay = {m(0, 1), m(1, 1), m(2, 1)};
        }
        if (!begun) {
            billboardShader_.Use();
            glUniformMatrix4fv(billboardShader_.Uniform("uViewProj"), 1, GL_FALSE, vp.m);
            glUniform1i(billboardShader_.Uniform("uTex"), 0);
            SetFogUniforms(billboardShader_, camPos);
            begun = true;
        }
        float em = tm->EmSize();
        int hAlign =
            tm->alignment == TextMesh::Alignment::Left ? 0 : (tm->alignment == TextMesh::Alignment::Center ? 1 : 2);
        const auto& placed =
            layout_.Layout(*atlas, tm->text, em, 0, 0, static_cast<int>(tm->anchor), tm->lineSpacing, false, hAlign);
        uint32_t col = Pack(tm->color);
        Rgba oc = tm->outlineColor;
        if (tm->outlineWidth <= 0) oc.a = 0;
        uint32_t rim = Pack(oc);
        float edge = oc.a > 0 ? std::clamp(0.5f - tm->outlineWidth / (2.0f * atlas->spreadEm()), 0.04f, 0.5f) : 0.5f;
        // Texts of one font share a draw; a change of font flushes what came before.
        if (atlas != batchAtlas) {
            if (batchAtlas) FlushBillboards(2, batchAtlas->Texture());
            batchAtlas = atlas;
        }
        for (const auto& pg : placed) {
            const auto& g = *pg.glyph;
            float x0 = pg.x + g.x0 * em, x1 = pg.x + g.x1 * em, y0 = pg.y + g.y0 * em, y1 = pg.y + g.y1 * em;
            auto P = [&](float x, float y) { return origin + ax * x + ay * y; };
            Vec3 a = P(x0, y0), b = P(x0, y1), c = P(x1, y1), d = P(x1, y0);
            billboard_.push_back({a.x, a.y, a.z, g.u0, g.v1, col, rim, edge});
            billboard_.push_back({b.x, b.y, b.z, g.u0, g.v0, col, rim, edge});
            billboard_.push_back({c.x, c.y, c.z, g.u1, g.v0, col, rim, edge});
            billboard_.push_back({d.x, d.y, d.z, g.u1, g.v1, col, rim, edge});
        }
        stats_.glyphs += static_cast<int>(placed.size());
    }
    if (batchAtlas) FlushBillboards(2, batchAtlas->Texture());
}

void GlRenderer::AppendUiQuad(const Vec3 q[4], float u0, float v0, float u1, float v1, uint32_t color, Vec2 half,
                              const float radii[4], float mode, float radial, float start, float dir, Vec2 lmin,
                              Vec2 lmax) {
    const float us[4] = {u0, u0, u1, u1}, vs[4] = {v0, v1, v1, v0};
    const float lx[4] = {lmin.x, lmin.x, lmax.x, lmax.x}, ly[4] = {lmin.y, lmax.y, lmax.y, lmin.y};
    for (int i = 0; i < 4; ++i)
        ui_.push_back({q[i].x, q[i].y, q[i].z, us[i], vs[i], color, lx[i], ly[i], half.x, half.y, radii[0], radii[1],
                       radii[2], radii[3], mode, radial, start, dir});
}

void GlRenderer::AppendUiItem(const UIDrawItem& item) {
    GLuint tex = whiteTex_;
    float mode = 0;
    if (item.kind == UIDrawKind::Text) {
        GlFontAtlas* atlas = GlFontAtlas::For(item.font);
        if (!atlas || item.text.empty()) return;
        tex = atlas->Texture();
        bool bold = (item.fontStyle == FontStyle::Bold || item.fontStyle == FontStyle::BoldAndItalic) &&
                    !(item.font && item.font->bold);
        mode = bold ? 3 : 2;
    } else if (item.texture) {
        tex = TextureFor(item.texture);
        mode = 1;
    }
    // A new batch whenever the texture, the space or the clip changes.
    bool ws = item.worldSpace;
    if (uiBatches_.empty() || uiBatches_.back().texture != tex || uiBatches_.back().worldSpace != ws ||
        uiBatches_.back().clipped != item.clipped ||
        (item.clipped &&
         (uiBatches_.back().clip[0] != item.clip.x || uiBatches_.back().clip[1] != item.clip.y ||
          uiBatches_.back().clip[2] != item.clip.width || uiBatches_.back().clip[3] != item.clip.height))) {
        int first = static_cast<int>(ui_.size() / 4);
        uiBatches_.push_back(
            {tex, ws, item.clipped, {item.clip.x, item.clip.y, item.clip.width, item.clip.height}, first, 0});
    }
    size_t before = ui_.size();
    const Vec3* c = item.corners;
    Vec2 size = item.size;
    if (size.x <= 0 || size.y <= 0) size = {(c[3] - c[0]).magnitude(), (c[1] - c[0]).magnitude()};
    uint32_t color = Pack(item.color);
    const float zero[4] = {0, 0, 0, 0};
    Vec2 half = size * 0.5f;
    if (item.kind == UIDrawKind::Text) {
        GlFontAtlas* atlas = GlFontAtlas::For(item.font);
        float px = item.fontPixelSize > 0 ? item.fontPixelSize : static_cast<float>(item.fontSize);
        // Glyph positions are laid out in the quad's own pixels, then carried onto its corners,
        // so rotated and scaled labels keep their letters in place.
        const auto& placed = layout_.Layout(*atlas, item.text, px, size.x, size.y, static_cast<int>(item.alignment),
                                            item.lineSpacing, item.wrap);
        Vec3 ex = (c[3] - c[0]) / std::max(size.x, 1e-4f), ey = (c[1] - c[0]) / std::max(size.y, 1e-4f);
        for (const auto& pg : placed) {
            const auto& g = *pg.glyph;
            float x0 = pg.x + g.x0 * px, x1 = pg.x + g.x1 * px, y0 = pg.y + g.y0 * px, y1 = pg.y + g.y1 * px;
            Vec3 q[4] = {c[0] + ex * x0 + ey * y0, c[0] + ex * x0 + ey * y1, c[0] + ex * x1 + ey * y1,
                         c[0] + ex * x1 + ey * y0};
            AppendUiQuad(q, g.u0, g.v1, g.u1, g.v0, color, half, zero, mode, -1, 0, 1, {0, 0}, {0, 0});
        }
        stats_.glyphs += static_cast<int>(placed.size());
    } else {
        float u0 = item.uv.x, v0 = item.uv.y, u1 = item.uv.x + item.uv.width, v1 = item.uv.y + item.uv.height;
        Vec3 q[4] = {c[0], c[1], c[2], c[3]};
        Vec2 lmin = -half, lmax = half;
        float radial = -1, start = 0, dir = 1;
        if (item.kind == UIDrawKind::FilledImage) {
            float f = std::clamp(item.fillAmount, 0.0f, 1.0f);
            if (f <= 0.0f) return;
            if (item.fillMethod == 0 || item.fillMethod == 1) {
                bool horizontal = item.fillMethod == 0;
                bool fromStart = item.fillOrigin == 0;  // left or bottom
                // Cut the quad (and its uv and local coordinates) to the filled part.
                auto lerp3 = [](Vec3 a, Vec3 b, float t) { return a + (b - a) * t; };
                if (horizontal) {
                    if (fromStart) {
                        q[2] = lerp3(c[1], c[2], f);
                        q[3] = lerp3(c[0], c[3], f);
                        u1 = u0 + (u1 - u0) * f;
                        lmax.x = -half.x + size.x * f;
                    } else {
                        q[0] = lerp3(c[3], c[0], f);
                        q[1] = lerp3(c[2], c[1], f);
                        u0 = u1 - (u1 - u0) * f;
                        lmin.x = half.x - size.x * f;
                    }
                } else {
                    if (fromStart) {
                        q[1] = lerp3(c[0], c[1], f);
                        q[2] = lerp3(c[3], c[2], f);
                        v1 = v0 + (v1 - v0) * f;
                        lmax.y = -half.y + size.y * f;
                    } else {
                        q[0] = lerp3(c[1], c[0], f);
                        q[3] = lerp3(c[2], c[3], f);
                        v0 = v1 - (v1 - v0) * f;
                        lmin.y = half.y - size.y * f;
                    }
                }
            } else if (f < 1.0f) {
                radial = f;
                static const float starts[4] = {-Mathf::PI * 0.5f, 0.0f, Mathf::PI * 0.5f, Mathf::PI};
                start = starts[std::clamp(item.fillOrigin, 0, 3)];
                dir = item.fillClockwise ? 1.0f : -1.0f;
            }
        }
        AppendUiQuad(q, u0, v0, u1, v1, color, half, item.radii, mode, radial, start, dir, lmin, lmax);
    }
    uiBatches_.back().count += static_cast<int>((ui_.size() - before) / 4);
}

void GlRenderer::DrawInterface(int w, int h) {
    Canvas::CollectDrawItems(uiItems_);
    stats_.uiItems = static_cast<int>(uiItems_.size());
    ui_.clear();
    uiBatches_.clear();
    for (const UIDrawItem& item : uiItems_) AppendUiItem(item);
    if (ui_.empty()) return;
    EnsureQuadIndices(ui_.size() / 4);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    uiShader_.Use();
    glUniform1i(uiShader_.Uniform("uTex"), 0);
    Matrix4 screen = Matrix4::Ortho(0, static_cast<float>(w), 0, static_cast<float>(h), -1000, 1000);
    Camera* cam = Camera::main();
    Matrix4 world = cam ? cam->viewProjectionMatrix() : screen;
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.size() * sizeof(UiVertex)), ui_.data(), GL_STREAM_DRAW);
    GLint proj = uiShader_.Uniform("uProj");
    int currentSpace = -1;
    for (const UiBatch& b : uiBatches_) {
        if (b.count == 0) continue;
        if (currentSpace != (b.worldSpace ? 1 : 0)) {
            currentSpace = b.worldSpace ? 1 : 0;
            glUniformMatrix4fv(proj, 1, GL_FALSE, b.worldSpace ? world.m : screen.m);
        }
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(b.clip[0])), static_cast<GLint>(std::floor(b.clip[1])),
                      static_cast<GLsizei>(std::ceil(b.clip[2])), static_cast<GLsizei>(std::ceil(b.clip[3])));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawElements(GL_TRIANGLES, b.count * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.first) * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderer::FinishFrame(int w, int h) {
    // One copy per frame: the multisampled target resolves straight into the window. The
    // resolved copy for screenshots is made only when someone reads the frame.
    if (presentToWindow_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    haveFrame_ = true;
    resolved_ = false;
    frameW_ = w;
    frameH_ = h;
}

void GlRenderer::Resolve() {
    if (resolved_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, frameW_, frameH_, 0, 0, frameW_, frameH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    resolved_ = true;
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!haveFrame_) return false;
    width = frameW_;
    height = frameH_;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    Resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The frame is opaque; blending may have left partial alpha behind.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool GlRenderer::SaveScreenshot(const char* path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) return false;
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path, w, h, 4, px.data(), w * 4) != 0;
}

}  // namespace engine
