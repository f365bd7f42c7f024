#pragma once
#include <memory>

#include "../math/Rgba.h"
#include "Material.h"

namespace engine {

/// Scene-wide look: ambient light, fog and the sky. Static state that survives scene loads;
/// the game (start-up, the zones) writes it and the renderer reads it every frame.
struct RenderSettings {
    enum class AmbientMode { Flat, Trilight, Skybox };
    enum class FogMode { Linear, Exponential, ExponentialSquared };

    static inline AmbientMode ambientMode = AmbientMode::Flat;
    /// The flat ambient colour (the sky colour for Trilight).
    static inline Rgba ambientLight{0.55f, 0.58f, 0.65f, 1.0f};
    static inline Rgba ambientEquatorColor{0.45f, 0.45f, 0.45f, 1.0f};
    static inline Rgba ambientGroundColor{0.30f, 0.28f, 0.26f, 1.0f};
    static inline float ambientIntensity = 1.0f;

    static inline bool fog = false;
    static inline Rgba fogColor{0.75f, 0.85f, 0.95f, 1.0f};
    static inline FogMode fogMode = FogMode::Linear;
    static inline float fogStartDistance = 40.0f;
    static inline float fogEndDistance = 200.0f;
    static inline float fogDensity = 0.01f;

    /// The sky material (ShaderKind::Sky) drawn behind everything by cameras that clear to the
    /// skybox; null draws the camera's background colour.
    static inline std::shared_ptr<Material> skybox;

    /// Back to the defaults above (between tests).
    static void Reset() {
        ambientMode = AmbientMode::Flat;
        ambientLight = {0.55f, 0.58f, 0.65f, 1.0f};
        ambientEquatorColor = {0.45f, 0.45f, 0.45f, 1.0f};
        ambientGroundColor = {0.30f, 0.28f, 0.26f, 1.0f};
        ambientIntensity = 1.0f;
        fog = false;
        fogColor = {0.75f, 0.85f, 0.95f, 1.0f};
        fogMode = FogMode::Linear;
        fogStartDistance = 40.0f;
        fogEndDistance = 200.0f;
        fogDensity = 0.01f;
        skybox.reset();
    }
};

}  // namespace engine
