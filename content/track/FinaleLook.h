#pragma once
// The finale's shared look: the end palette (GameManager.endMats, one colour per ten platforms,
// blended within each ten), the platforms' surface and the lit surface of the final platform,
// the walls' glass. Made once per process and shared.
#include <memory>
#include <vector>

namespace engine {
class Material;
}  // namespace engine

using engine::Material;

class FinaleLook {
public:
    /// The end palette: warm to cool and back, so the row reads as a gradient toward the far end.
    static const std::vector<std::shared_ptr<Material>>& EndPalette();
    /// The platforms' top surface.
    static std::shared_ptr<Material> Surface();
    /// The body template each platform tints from the palette (each gets its own instance).
    static std::shared_ptr<Material> Body();
    /// The final platform's glowing surface.
    static std::shared_ptr<Material> Pass();
    static std::shared_ptr<Material> WallGlass();
    /// The splinters a smashed pane bursts into: small, so they may glint more than the pane.
    static std::shared_ptr<Material> WallShard();
    static std::shared_ptr<Material> WallFrame();
    static std::shared_ptr<Material> Confetti();
};
