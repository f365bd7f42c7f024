#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rgba.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

/// A light. The forward renderer uses the brightest enabled directional light (its transform's
/// +z is the direction the light travels) for shading and shadows; point lights add a simple
/// falloff within range. Owned by its object.
class Light : public Component {
public:
    enum class Type { Directional, Point };

    Type type = Type::Directional;
    Rgba color = Rgba::white();
    float intensity = 1.0f;
    /// Reach of a point light, in world units.
    float range = 10.0f;
    LightShadows shadows = LightShadows::None;
    /// How dark a shadow gets: 0 none .. 1 only ambient light.
    float shadowStrength = 1.0f;
    float shadowBias = 0.05f;
    float shadowNormalBias = 0.4f;
    float shadowNearPlane = 0.2f;

    /// Every light alive, in creation order (the renderer picks what it uses).
    static const std::vector<Light*>& All();
    /// The directional light the renderer shades with: enabled and active, brightest first.
    static Light* MainDirectional();

    Light();
    ~Light() override;
};

}  // namespace engine
