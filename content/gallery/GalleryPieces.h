#pragma once
// The gallery's page of scene pieces: the kit's components that work on a scene rather than on
// a button, each at work where a studio can watch it. A crowd of the character's figures takes
// its idle variety from MedusaHair (shuffled again every few seconds), a name tag on the screen
// follows the lead figure through CameraLook as the stage swings, and IconPreview lays out the
// variant's icon sheet. The stage's cannon carries CanonScript and the crowd NewBehaviourScript,
// the two markers that do nothing. It comes after the last variant's page when the gallery
// turns its pages.
namespace engine {
class Scene;
}  // namespace engine

class GalleryPieces {
public:
    /// The page's scene number beside the variant page's 0.
    static constexpr int kScene = 1;
    /// How many idle variants the crowd's figures have ("Idle0" .. "Idle2").
    static constexpr int kIdleVariants = 3;
    /// How many figures stand in the crowd.
    static constexpr int kCrowd = 5;
    /// Builds the page in the current Config::DesignSettings::version.
    static void Build(engine::Scene& scene);
};
