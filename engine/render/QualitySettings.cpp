#include "QualitySettings.h"

#include <algorithm>

namespace engine {

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n{"Low", "Medium", "High"};
    return n;
}

void QualitySettings::SetQualityLevel(int level, bool) {
    level_ = std::clamp(level, 0, static_cast<int>(names().size()) - 1);
    switch (level_) {
        case 0:
            antiAliasing = 0;
            shadows = ShadowQuality::Disable;
            shadowResolution = ShadowResolution::Low;
            break;
        case 1:
            antiAliasing = 0;
            shadows = ShadowQuality::HardOnly;
            shadowResolution = ShadowResolution::Medium;
            break;
        default:
            antiAliasing = 2;
            shadows = ShadowQuality::HardOnly;
            shadowResolution = ShadowResolution::High;
            break;
    }
}

int QualitySettings::EffectiveSamples() {
    if (antiAliasing >= 8) return 8;
    if (antiAliasing >= 4) return 4;
    if (antiAliasing >= 2) return 2;
    return 0;
}

int QualitySettings::ShadowMapSize() {
    switch (shadowResolution) {
        case ShadowResolution::Low:
            return 512;
        case ShadowResolution::Medium:
            return 1024;
        // At 1024 a texel of the 30-unit shadow box covers about three pixels of a phone
        // screen, and even filtered edges climb in visible steps; 2048 halves them for a
        // fifth more shadow-pass work. Larger maps cost more than a phone screen shows.
        case ShadowResolution::High:
        case ShadowResolution::VeryHigh:
            return 2048;
    }
    return 2048;
}

void QualitySettings::Reset() {
    antiAliasing = 2;
    shadows = ShadowQuality::HardOnly;
    shadowResolution = ShadowResolution::High;
    shadowProjection = ShadowProjection::CloseFit;
    shadowmaskMode = ShadowmaskMode::DistanceShadowmask;
    shadowDistance = 30.0f;
    shadowNearPlaneOffset = 3.0f;
    shadowCascades = 0;
    vSyncCount = 0;
    pixelLightCount = 4;
    masterTextureLimit = 0;
    anisotropicFiltering = AnisotropicFiltering::Enable;
    softParticles = false;
    realtimeReflectionProbes = false;
    billboardsFaceCameraPosition = true;
    resolutionScalingFixedDPIFactor = 1.0f;
    streamingMipmapsActive = false;
    skinWeights = SkinWeights::OneBone;
    lodBias = 1.0f;
    maximumLODLevel = 0;
    particleRaycastBudget = 4096;
    asyncUploadTimeSlice = 2;
    asyncUploadBufferSize = 16;
    asyncUploadPersistentBuffer = true;
    level_ = 2;
}

}  // namespace engine
