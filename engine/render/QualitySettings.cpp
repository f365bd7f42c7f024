/*
 * Turns a quality level into anti-aliasing and shadow values, and those values into a sample count
 * and a shadow map size. Both results are worked out from the current fields at each call, so a
 * field changed after SetQualityLevel still counts.
 */
#include "QualitySettings.h"

#include <algorithm>

namespace engine {

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n{"Low", "Medium", "High"};
    return n;
}

void QualitySettings::SetQualityLevel(int level, bool) {
    // Out-of-range levels move to the nearest end: -1 becomes 0 and 7 becomes 2.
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
    // Tested from the highest down, so 6 gives 4, while 1 or a negative value gives 0.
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
            return 768;
        case ShadowResolution::High:
            return 1024;
        case ShadowResolution::VeryHigh:
            return 2048;
    }
    return 1024;
}

void QualitySettings::Reset() { state = {}; }

}  // namespace engine
