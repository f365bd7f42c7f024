#pragma once
#include <memory>

#include "Material.h"
#include "engine/math/Rgba.h"

namespace engine {

/// Scene-wide look: ambient light, fog and the sky. Static state that survives scene loads;
/// the game (start-up, the zones) writes it and the renderer reads it every frame.
struct RenderSettings {
    enum class AmbientMode { Flat, Trilight, Skybox };
    enum class FogMode { Linear, Exponential, ExponentialSquared };

    /// The values below, at their defaults; Reset puts them back with `= {}`.
    struct State {
        AmbientMode ambientMode = AmbientMode::Flat;
        Rgba ambientLight{0.55f, 0.58f, 0.65f, 1.0f};
        Rgba ambientEquatorColor{0.45f, 0.45f, 0.45f, 1.0f};
        Rgba ambientGroundColor{0.30f, 0.28f, 0.26f, 1.0f};
        float ambientIntensity = 1.0f;
        bool fog = false;
        Rgba fogColor{0.75f, 0.85f, 0.95f, 1.0f};
        FogMode fogMode = FogMode::Linear;
        float fogStartDistance = 40.0f;
        float fogEndDistance = 200.0f;
        float fogDensity = 0.01f;
        std::shared_ptr<Material> skybox;
    };
    static State state;

    static constexpr AmbientMode& ambientMode = state.ambientMode;
    /// The flat ambient colour (the sky colour for Trilight).
    static constexpr Rgba& ambientLight = state.ambientLight;
    static constexpr Rgba& ambientEquatorColor = state.ambientEquatorColor;
    static constexpr Rgba& ambientGroundColor = state.ambientGroundColor;
    static constexpr float& ambientIntensity = state.ambientIntensity;

    static constexpr bool& fog = state.fog;
    static constexpr Rgba& fogColor = state.fogColor;
    static constexpr FogMode& fogMode = state.fogMode;
    static constexpr float& fogStartDistance = state.fogStartDistance;
    static constexpr float& fogEndDistance = state.fogEndDistance;
    static constexpr float& fogDensity = state.fogDensity;

    /// The sky material (ShaderKind::Sky) drawn behind everything by cameras that clear to the
    /// skybox; null draws the camera's background colour.
    static constexpr std::shared_ptr<Material>& skybox = state.skybox;

    /// Back to the defaults (between tests).
    static void Reset() { state = {}; }
};
inline RenderSettings::State RenderSettings::state;

}  // namespace engine
