#include "GlRenderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "GlFontAtlas.h"
#include "GlRenderHelpers.h"
#include "GlShaderSources.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"

namespace engine {

using namespace GlRender;

namespace {
// The frame target's format must equal the window's to be copied there from a multisampled
// buffer (OpenGL ES and WebGL insist). The page's canvas is opaque, so it has no alpha.
#if defined(__EMSCRIPTEN__)
constexpr GLenum kFrameFormat = GL_RGB8;
#else
constexpr GLenum kFrameFormat = GL_RGBA8;
#endif
}  // namespace

GlRenderer::GlRenderer() {
    GlContext::Open();
    GlTextureMemory::Clear();
    ok_ = Init();
    if (ok_)
        ScreenCapture::supported = true;
    else
        Log::Error("Renderer: " + error_);
}

GlRenderer::~GlRenderer() {
    ScreenCapture::supported = false;
    GlFontAtlas::SaveAllCaches();
    FreeTargets();
    glDeleteFramebuffers(1, &shadowFbo_);
    GLuint texs[] = {shadowTex_, whiteTex_, litShadowTex_};
    glDeleteTextures(3, texs);
    GlTextureMemory::Clear();
    GLuint bufs[] = {billboardVbo_, quadIbo_, uiVbo_, instanceVbo_};
    glDeleteBuffers(4, bufs);
    GLuint vaos[] = {emptyVao_, billboardVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    GlContext::Close();
}

bool GlRenderer::Init() {
    if (!glGetString(GL_VERSION)) {
        error_ = "no current OpenGL context";
        return false;
    }
    using namespace GlShaderSources;
    if (!meshShader_.Build("mesh", kMeshVS, kMeshFS, error_)) return false;
    if (!unshadowedMeshShader_.Build("unshadowed mesh", kMeshVS, kMeshFS, error_, "#define UNSHADOWED 1\n"))
        return false;
    if (!blendShader_.Build("blended mesh", kMeshVS, kMeshFS, error_, "#define BLENDED 1\n")) return false;
    if (!depthShader_.Build("depth", kDepthVS, kDepthFS, error_)) return false;
    if (!skyShader_.Build("sky", kSkyVS, kSkyFS, error_)) return false;
    if (!billboardShader_.Build("billboard", kBillboardVS, kBillboardFS, error_)) return false;
    if (!uiShader_.Build("interface", kUiVS, kUiFS, error_)) return false;
    glGenBuffers(1, &instanceVbo_);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // The sample counts the driver really offers for colour targets.
#if defined(__EMSCRIPTEN__)
    // WebGL answers only the list itself (highest first), never its length.
    sampleCounts_.assign(16, 0);
    glGetInternalformativ(GL_RENDERBUFFER, kFrameFormat, GL_SAMPLES, 16, sampleCounts_.data());
    sampleCounts_.erase(std::remove(sampleCounts_.begin(), sampleCounts_.end(), 0), sampleCounts_.end());
#else
    GLint counts = 0;
    glGetInternalformativ(GL_RENDERBUFFER, kFrameFormat, GL_NUM_SAMPLE_COUNTS, 1, &counts);
    if (counts > 0) {
        sampleCounts_.resize(static_cast<size_t>(counts));
        glGetInternalformativ(GL_RENDERBUFFER, kFrameFormat, GL_SAMPLES, counts, sampleCounts_.data());
    } else {
        for (int c = 2; c <= maxSamples_; c *= 2) sampleCounts_.push_back(c);
    }
#endif

#if !defined(__EMSCRIPTEN__)
    // Whether the window can be drawn into straight away: it needs a depth buffer of its own.
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    windowHasDepth_ = glGetError() == GL_NO_ERROR && depthBits >= 16;
#endif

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
    GlTextureMemory::Set(whiteTex_, 4);
    // A depth texel at the far plane: every comparison against it passes, so nothing is shadowed.
    glGenTextures(1, &litShadowTex_);
    glBindTexture(GL_TEXTURE_2D, litShadowTex_);
    uint32_t far = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GlTextureMemory::Set(litShadowTex_, 4);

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
    // Without samples to resolve, a frame target of our own is only a second copy of the
    // window: drawing into the window itself saves its colour, depth and resolve buffers
    // (about 11 MB at 720 x 1280) and the copy at the end of every frame.
    bool direct = samples == 0 && presentToWindow_ && windowHasDepth_;
    if (w == targetW_ && h == targetH_ && samples == targetSamples_ && direct == direct_ && (direct || msFbo_)) return;
    targetW_ = w;
    targetH_ = h;
    targetSamples_ = samples;
    direct_ = direct;
    FreeTargets();
    if (direct) {
        frameFbo_ = 0;
        return;
    }
    glGenFramebuffers(1, &msFbo_);
    glGenRenderbuffers(1, &msColor_);
    glGenRenderbuffers(1, &msDepth_);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, kFrameFormat, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: the frame target is incomplete");
    frameFbo_ = msFbo_;
}

void GlRenderer::FreeTargets() {
    GLuint fbos[] = {msFbo_, resolveFbo_};
    glDeleteFramebuffers(2, fbos);
    GLuint rbs[] = {msColor_, msDepth_};
    glDeleteRenderbuffers(2, rbs);
    glDeleteTextures(1, &resolveColor_);
    GlTextureMemory::Forget(resolveColor_);
    msFbo_ = msColor_ = msDepth_ = resolveFbo_ = resolveColor_ = 0;
    resolved_ = false;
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
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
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
    stats_.textureBytes = GlTextureMemory::Total();
    Mark(stats_.presentMs);
    auto& pending = ScreenCapture::pending();
    for (auto& path : pending) {
        std::string error;
        if (!SaveScreenshot(path.c_str(), error)) Log::Warning("ScreenCapture: " + error);
    }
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
    bool skybox = ClearForCamera(cam, first);
    Mark(stats_.clearMs);

    Light* sun = Light::MainDirectional();
    if (first && sun && sun->shadows != LightShadows::None &&
        QualitySettings::shadows != QualitySettings::ShadowQuality::Disable && QualitySettings::shadowDistance > 0) {
        RenderShadowMap(cam);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
        glViewport(0, 0, w, h);
        Mark(stats_.shadowMs);
    }
    if (sun) lightDir_ = sun->transform()->forward().normalized();

    CollectVisibleMeshes(cam, vp, camPos);
    DrawOpaqueMeshes(vp, camPos, sun);
    Mark(stats_.opaqueMs);
    if (skybox) DrawSky(cam);
    Mark(stats_.skyMs);
    DrawTransparentMeshes(vp, camPos, sun);
    Mark(stats_.transparentMs);
    glDisable(GL_CULL_FACE);
    DrawParticles(cam, vp);
    Mark(stats_.particleMs);
    DrawWorldTexts(cam, vp);
    Mark(stats_.textMs);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

bool GlRenderer::ClearForCamera(Camera& cam, bool first) {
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
    return skybox;
}

void GlRenderer::FinishFrame(int w, int h) {
    // One copy per frame: the multisampled target resolves straight into the window. The
    // resolved copy for screenshots is made only when someone reads the frame.
    if (presentToWindow_ && !direct_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    haveFrame_ = true;
    resolved_ = false;
    frameW_ = w;
    frameH_ = h;
    if (keepNextFrame_) {
        keepNextFrame_ = false;
        if (direct_) Resolve();
    }
}

void GlRenderer::KeepNextFrameReadable() { keepNextFrame_ = true; }

GLuint GlRenderer::Resolve() {
    // A single-sampled target can be read as it is. A frame drawn straight into the window is
    // copied out of the back buffer, which holds it only until it is shown: read before that
    // (the frame asked to be kept, or a capture in Render) the copy is sure to be the frame.
    if (!direct_ && targetSamples_ == 0) return msFbo_;
    if (!resolveFbo_) {
        glGenFramebuffers(1, &resolveFbo_);
        glGenTextures(1, &resolveColor_);
        glBindTexture(GL_TEXTURE_2D, resolveColor_);
        glTexImage2D(GL_TEXTURE_2D, 0, kFrameFormat, targetW_, targetH_, 0, kFrameFormat == GL_RGB8 ? GL_RGB : GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        GlTextureMemory::Set(resolveColor_, static_cast<size_t>(targetW_) * static_cast<size_t>(targetH_) * 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
        resolved_ = false;
    }
    if (!resolved_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, direct_ ? 0 : msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, frameW_, frameH_, 0, 0, frameW_, frameH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        resolved_ = true;
    }
    return resolveFbo_;
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!haveFrame_) return false;
    width = frameW_;
    height = frameH_;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    GLuint from = Resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
#if !defined(__EMSCRIPTEN__)
    glReadBuffer(from == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
#endif
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The frame is opaque; blending may have left partial alpha behind.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool GlRenderer::SaveScreenshot(const char* path, std::string& error) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) {
        error = std::string("the frame for ") + path + " cannot be read back";
        return false;
    }
    // Encoded in memory and written by ScreenCapture, which checks every write: stb's own file
    // writer ignores a failed one and reports a PNG that never reached the disk as saved.
    std::vector<uint8_t> png;
    auto append = [](void* to, void* data, int size) {
        auto* bytes = static_cast<uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(to)->insert(static_cast<std::vector<uint8_t>*>(to)->end(), bytes,
                                                       bytes + size);
    };
    stbi_flip_vertically_on_write(1);
    if (stbi_write_png_to_func(append, &png, w, h, 4, px.data(), w * 4) == 0) {
        error = std::string("the frame for ") + path + " cannot be encoded as PNG";
        return false;
    }
    return ScreenCapture::WriteFile(path, png, error);
}

}  // namespace engine
