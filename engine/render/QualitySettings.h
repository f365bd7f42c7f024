#pragma once
#include <string>
#include <vector>

namespace engine {

/// How much the renderer spends on a frame. Static state that survives scene loads; start-up
/// writes it, the GL backend and the SDL window read it each frame (multisampling is fixed when
/// the window is made: changing antiAliasing later takes effect at the next start).
struct QualitySettings {
    enum class ShadowQuality { Disable, HardOnly, All };
    enum class ShadowResolution { Low, Medium, High, VeryHigh };
    enum class ShadowProjection { CloseFit, StableFit };
    enum class ShadowmaskMode { Shadowmask, DistanceShadowmask };
    enum class AnisotropicFiltering { Disable, Enable, ForceEnable };
    enum class SkinWeights { OneBone, TwoBones, FourBones, Unlimited };

    /// Multisampling samples: 0 (off), 2, 4 or 8; other values round down to one of these.
    static inline int antiAliasing = 2;
    static inline ShadowQuality shadows = ShadowQuality::HardOnly;
    static inline ShadowResolution shadowResolution = ShadowResolution::High;
    static inline ShadowProjection shadowProjection = ShadowProjection::CloseFit;
    static inline ShadowmaskMode shadowmaskMode = ShadowmaskMode::DistanceShadowmask;
    /// Shadows are drawn within this many units of the camera.
    static inline float shadowDistance = 30.0f;
    static inline float shadowNearPlaneOffset = 3.0f;
    static inline int shadowCascades = 0;
    /// 0: no vertical sync; 1: every vertical blank; 2: every second one.
    static inline int vSyncCount = 0;
    static inline int pixelLightCount = 4;
    static inline int masterTextureLimit = 0;
    static inline AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
    static inline bool softParticles = false;
    static inline bool realtimeReflectionProbes = false;
    static inline bool billboardsFaceCameraPosition = true;
    static inline float resolutionScalingFixedDPIFactor = 1.0f;
    static inline bool streamingMipmapsActive = false;
    static inline SkinWeights skinWeights = SkinWeights::OneBone;
    static inline float lodBias = 1.0f;
    static inline int maximumLODLevel = 0;
    static inline int particleRaycastBudget = 4096;
    static inline int asyncUploadTimeSlice = 2;
    static inline int asyncUploadBufferSize = 16;
    static inline bool asyncUploadPersistentBuffer = true;

    /// The named levels, lowest first.
    static const std::vector<std::string>& names();
    static int GetQualityLevel() { return level_; }
    /// Applies one of the named levels (clamped to the list); sets anti-aliasing, shadows and
    /// shadow resolution for it.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    /// The sample count the backend should ask for: 0, 2, 4 or 8.
    static int EffectiveSamples();
    /// Shadow map size in texels for shadowResolution.
    static int ShadowMapSize();
    /// Back to the defaults (between tests).
    static void Reset();

private:
    static inline int level_ = 2;
};

}  // namespace engine
