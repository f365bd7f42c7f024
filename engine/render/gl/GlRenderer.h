#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GlApi.h"
#include "GlShader.h"
#include "GlTextLayout.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vec3.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIDrawItem.h"

namespace engine {

class Camera;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class Texture2D;

/// The forward renderer on OpenGL 3.3 core or WebGL 2 (OpenGL ES 3.0), one file per pass. Each frame: for every camera
/// in depth order, the shadow map of the main directional light, opaque meshes front to back, the sky, transparent
/// meshes, particles and world text back to front; then the interface items in order; all into
/// a multisampled target that is copied to the window (and resolved when the frame is read),
/// or, without multisampling, straight into the window.
/// Needs a current GL context for its whole life (made by the platform); owns every GPU object
/// it creates. Per-frame lists are reused, so a steady frame allocates nothing.
class GlRenderer : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    /// False when the context lacks what the renderer needs; error() says what.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    void Render() override;
    bool SaveScreenshot(const char* path, std::string& error) override;
    void KeepNextFrameReadable() override;
    /// The last frame as RGBA bytes, bottom row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    /// Counts of the last frame, for benchmarks and tests.
    struct Stats {
        int drawCalls = 0, meshes = 0, triangles = 0, particles = 0, glyphs = 0, uiItems = 0, shadowCasters = 0;
        /// Bytes of every texture the context holds at the end of the frame (atlases, images,
        /// the shadow map, the copy of the frame).
        size_t textureBytes = 0;
        /// Milliseconds per pass, filled only while profilePasses is on.
        double clearMs = 0, shadowMs = 0, opaqueMs = 0, skyMs = 0, transparentMs = 0, particleMs = 0, textMs = 0,
               interfaceMs = 0, presentMs = 0;
    };
    /// Waits for the GPU after every pass to time it (slows the frame; for benchmarks only).
    bool profilePasses = false;
    const Stats& stats() const { return stats_; }
    /// Multisamples per pixel of the last frame: the most the device offers within the
    /// quality setting (0 when it offers none that low).
    int samples() const { return targetSamples_; }
    /// Whether each frame goes to the window (off for hidden windows in tests: they draw into a
    /// target of the renderer's own).
    void SetPresentToWindow(bool on) { presentToWindow_ = on; }

private:
    struct DrawItem {
        const MeshRenderer* renderer;
        Material* material;
        const Mesh* mesh;
        float distance;
        // Whether its box reaches into the shadow map's: a mesh wholly outside it can take no
        // shadow, and draws with the shader that does not look it up.
        bool inShadowBox;
    };
    // What the mesh shaders read per instance: the model matrix and the normal matrix.
    struct InstanceData {
        float model[16];
        float normal[9];
        float tint[4];
    };
    struct BillboardVertex {
        float x, y, z, u, v;
        uint32_t color;
        // World text only: the rim colour and the distance value of the rim's outer edge.
        uint32_t outline = 0;
        float edge = 0.5f;
    };
    struct UiVertex {
        float x, y, z, u, v;
        uint32_t color;
        float lx, ly, hx, hy;
        float r0, r1, r2, r3;
        float mode, radial, start, dir;
    };
    struct UiBatch {
        GLuint texture;
        bool worldSpace;
        bool clipped;
        float clip[4];
        int first, count;
    };

    // The frame (GlRenderer.cpp): targets, one camera after another, the interface, present.
    bool Init();
    void EnsureTargets(int w, int h);
    void FreeTargets();
    int SupportedSamplesAtMost(int wanted) const;
    void RenderCamera(Camera& cam, bool first, int w, int h);
    /// Clears what the camera asks for; true when it draws the sky.
    bool ClearForCamera(Camera& cam, bool first);
    void SetFogUniforms(const GlShader& s, Vec3 camPos);
    void FinishFrame(int w, int h);
    /// The framebuffer that holds the finished frame for reading (0: the window).
    GLuint Resolve();
    /// With profilePasses: finishes the GPU work so far and adds the time since the last mark.
    void Mark(double& into);

    // Shadow pass (GlShadowPass.cpp).
    void RenderShadowMap(Camera& cam);

    // Scene pass (GlScenePass.cpp): visible meshes, opaque queue, sky.
    void CollectVisibleMeshes(Camera& cam, const Matrix4& viewProj, Vec3 camPos);
    void DrawOpaqueMeshes(const Matrix4& viewProj, Vec3 camPos, const Light* sun);
    // Draws items [first, first + count) of `items`, which share a mesh, a material and how
    // they take shadows, in one instanced call.
    void DrawMeshes(const DrawItem* const* items, size_t count, const GlShader& shader);
    // Fills the instance buffer with the model matrices of `count` renderers.
    // Fills the instance buffer with the model matrices of `count` renderers (and, for the
    // scene, their normal matrices and their materials' colours).
    void UploadInstances(const MeshRenderer* const* renderers, const Material* const* materials, size_t count);
    void SetMeshFrameUniforms(const GlShader& s, const Matrix4& vp, Vec3 camPos, const Light* sun);
    void DrawSky(Camera& cam);

    // Transparent pass (GlTransparentPass.cpp): blended meshes, particles.
    void DrawTransparentMeshes(const Matrix4& viewProj, Vec3 camPos, const Light* sun);
    void DrawParticles(Camera& cam, const Matrix4& viewProj);
    void FlushBillboards(int mode, GLuint texture);

    // Text pass (GlTextPass.cpp): world labels, and the glyphs of interface labels.
    void DrawWorldTexts(Camera& cam, const Matrix4& viewProj);
    void DrawWorldText(Camera& cam, const Matrix4& viewProj, bool onTop);
    void AppendUiText(const UIDrawItem& item, Vec2 size, float mode);

    // Interface pass (GlInterfacePass.cpp).
    void DrawInterface(int w, int h);
    void AppendUiItem(const UIDrawItem& item);
    void AppendUiImage(const UIDrawItem& item, Vec2 size, float mode);
    void AppendUiQuad(const Vec3 corners[4], float u0, float v0, float u1, float v1, uint32_t color, Vec2 half,
                      const float radii[4], float mode, float radial, float start, float dir, Vec2 localMin,
                      Vec2 localMax);

    // GPU copies of assets (GlGpuObjects.cpp).
    GLuint TextureFor(const Texture2D* tex);
    struct GlMeshData;
    GlMeshData* MeshFor(const Mesh& mesh);
    void EnsureQuadIndices(size_t quads);
    void BindInstanceAttributes();

    bool ok_ = false;
    std::string error_;
    GlShader meshShader_, unshadowedMeshShader_, blendShader_, depthShader_, skyShader_, billboardShader_, uiShader_;
    GLuint emptyVao_ = 0;
    // Render targets: multisampled colour + depth, resolved into a plain colour texture when
    // someone reads the frame. Without multisampling, a window with a depth buffer of its own
    // is drawn into directly (frameFbo_ 0) and none of them exist.
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0, resolveFbo_ = 0, resolveColor_ = 0;
    GLuint frameFbo_ = 0;
    int targetW_ = 0, targetH_ = 0, targetSamples_ = -1;
    bool windowHasDepth_ = false, direct_ = false;
    GLint maxSamples_ = 0;
    std::vector<GLint> sampleCounts_;
    // Shadow map.
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    bool shadowValid_ = false;
    Matrix4 lightVP_;
    Vec3 lightDir_{0, -1, 0};
    // Dynamic geometry.
    GLuint billboardVao_ = 0, billboardVbo_ = 0, quadIbo_ = 0;
    size_t quadIboCapacity_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    GLuint whiteTex_ = 0;
    // Bound to the shadow sampler when no shadow map was drawn this frame.
    GLuint litShadowTex_ = 0;
    std::vector<DrawItem> opaque_, transparent_;
    // One instance buffer for every mesh draw, refilled before each call.
    GLuint instanceVbo_ = 0;
    std::vector<InstanceData> instances_;
    std::vector<const DrawItem*> batch_;
    std::vector<const MeshRenderer*> casters_;
    std::vector<const Material*> tints_;
    std::vector<size_t> batchOrder_;
    std::vector<std::array<size_t, 3>> batchGroups_;  // nearest item, first in batch_, count
    std::vector<const MeshRenderer*> shadowCasters_;
    std::vector<BillboardVertex> billboard_;
    std::vector<UiVertex> ui_;
    std::vector<UiBatch> uiBatches_;
    std::vector<UIDrawItem> uiItems_;
    std::vector<std::pair<float, int>> order_;
    GlTextLayout layout_;
    Stats stats_;
    double lastMark_ = 0;
    bool haveFrame_ = false, resolved_ = false, presentToWindow_ = true, keepNextFrame_ = false;
    int frameW_ = 0, frameH_ = 0;
};

}  // namespace engine
