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

    /// The values below, at their defaults; Reset puts them back with `= {}`.
    struct State {
        int antiAliasing = 2;
        ShadowQuality shadows = ShadowQuality::HardOnly;
        ShadowResolution shadowResolution = ShadowResolution::High;
        ShadowProjection shadowProjection = ShadowProjection::CloseFit;
        ShadowmaskMode shadowmaskMode = ShadowmaskMode::DistanceShadowmask;
        float shadowDistance = 30.0f;
        float shadowNearPlaneOffset = 3.0f;
        int shadowCascades = 0;
        int vSyncCount = 0;
        int pixelLightCount = 4;
        int masterTextureLimit = 0;
        AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
        bool softParticles = false;
        bool realtimeReflectionProbes = false;
        bool billboardsFaceCameraPosition = true;
        float resolutionScalingFixedDPIFactor = 1.0f;
        bool streamingMipmapsActive = false;
        SkinWeights skinWeights = SkinWeights::OneBone;
        float lodBias = 1.0f;
        int maximumLODLevel = 0;
        int particleRaycastBudget = 4096;
        int asyncUploadTimeSlice = 2;
        int asyncUploadBufferSize = 16;
        bool asyncUploadPersistentBuffer = true;
        int level = 2;
    };
    static State state;

    /// Multisampling samples: 0 (off), 2, 4 or 8; other values round down to one of these.
    static constexpr int& antiAliasing = state.antiAliasing;
    static constexpr ShadowQuality& shadows = state.shadows;
    static constexpr ShadowResolution& shadowResolution = state.shadowResolution;
    static constexpr ShadowProjection& shadowProjection = state.shadowProjection;
    static constexpr ShadowmaskMode& shadowmaskMode = state.shadowmaskMode;
    /// Shadows are drawn within this many units of the camera.
    static constexpr float& shadowDistance = state.shadowDistance;
    static constexpr float& shadowNearPlaneOffset = state.shadowNearPlaneOffset;
    static constexpr int& shadowCascades = state.shadowCascades;
    /// 0: no vertical sync; 1: every vertical blank; 2: every second one.
    static constexpr int& vSyncCount = state.vSyncCount;
    static constexpr int& pixelLightCount = state.pixelLightCount;
    static constexpr int& masterTextureLimit = state.masterTextureLimit;
    static constexpr AnisotropicFiltering& anisotropicFiltering = state.anisotropicFiltering;
    static constexpr bool& softParticles = state.softParticles;
    static constexpr bool& realtimeReflectionProbes = state.realtimeReflectionProbes;
    static constexpr bool& billboardsFaceCameraPosition = state.billboardsFaceCameraPosition;
    static constexpr float& resolutionScalingFixedDPIFactor = state.resolutionScalingFixedDPIFactor;
    static constexpr bool& streamingMipmapsActive = state.streamingMipmapsActive;
    static constexpr SkinWeights& skinWeights = state.skinWeights;
    static constexpr float& lodBias = state.lodBias;
    static constexpr int& maximumLODLevel = state.maximumLODLevel;
    static constexpr int& particleRaycastBudget = state.particleRaycastBudget;
    static constexpr int& asyncUploadTimeSlice = state.asyncUploadTimeSlice;
    static constexpr int& asyncUploadBufferSize = state.asyncUploadBufferSize;
    static constexpr bool& asyncUploadPersistentBuffer = state.asyncUploadPersistentBuffer;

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
    static constexpr int& level_ = state.level;
};
inline QualitySettings::State QualitySettings::state;

}  // namespace engine
