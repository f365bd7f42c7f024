#pragma once
// The environment's templates: the ring's cloud models ("Environment/Cloud1".."Cloud3"), a
// cloud field for the leapfrogging sets ("Environment/CloudField"), a water volume
// ("Environment/Water"), the decorations ("Environment/Decoration/<look>") and a floating
// island; and the builders of the ambient effects the game scene places once.
#include <string>
#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

using engine::ParticleSystem;
using engine::Transform;

class EnvironmentTemplates {
public:
    /// The decoration looks a level can place, in the order the level README lists them.
    static const std::vector<std::string>& DecorationLooks();

    /// Registers every template with Resources.
    static void Register();

    /// The fever wind, a particle stream rushing toward the camera (not playing).
    static ParticleSystem* BuildWind(Transform* parent = nullptr);
    /// An element effect that rises around the character from below: "Fire", "Erde", "Water"
    /// (not playing). Unknown names log and return null.
    static ParticleSystem* BuildElementEffect(const std::string& element, Transform* parent = nullptr);
};
