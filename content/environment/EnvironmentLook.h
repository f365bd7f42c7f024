#pragma once
// The shared look of the world's dressing: clouds, water, trees, rocks and floating islands.
// Meshes are baked once from simple shapes with their colours in the vertex colours, and drawn
// with a few shared materials, so a hundred decorations cost a handful of assets.
#include <memory>

namespace engine {
class Material;
class Mesh;
}  // namespace engine

using engine::Material;
using engine::Mesh;

class EnvironmentLook {
public:
    /// How many cloud shapes there are (Cloud(0) .. Cloud(kCloudShapes - 1)).
    static constexpr int kCloudShapes = 3;
    /// A cloud of round puffs, about 500 units wide at scale 1 (the ring scales it down).
    static const std::shared_ptr<Mesh>& Cloud(int variant);
    /// A flat bank of puffs for the cloud fields below the track, about 30 units wide.
    static const std::shared_ptr<Mesh>& CloudBank();
    /// White, slightly glowing, unshadowed.
    static std::shared_ptr<Material> CloudMaterial();

    /// A 1 x 1 x 1 box for water volumes (scaled to the volume) and its translucent blue.
    static const std::shared_ptr<Mesh>& WaterSurface();
    static std::shared_ptr<Material> WaterMaterial();

    /// Decorations, each standing on y = 0 at scale 1.
    static const std::shared_ptr<Mesh>& Tree();
    static const std::shared_ptr<Mesh>& Pine();
    static const std::shared_ptr<Mesh>& Rock();
    static const std::shared_ptr<Mesh>& Crystal();
    /// A floating island with a tree and rocks on top, about 16 units wide.
    static const std::shared_ptr<Mesh>& Island();
    /// Lit white: the decorations carry their colours in vertex colours.
    static std::shared_ptr<Material> DecorationMaterial();
};
