#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Texture2D.h"
#include "engine/math/Rgba.h"

namespace engine {

/// How a material is drawn.
enum class ShaderKind {
    /// Flat-shaded: ambient plus one directional light, shadows, fog. The world's default.
    Lit,
    /// Colour (times vertex colour and "_MainTex") only, with fog; no light.
    Unlit,
    /// The sky: a vertical gradient of "_TopColor"/"_HorizonColor"/"_BottomColor", blended by
    /// "_Blend" (0..1) toward "_TopColor2"/"_HorizonColor2"/"_BottomColor2".
    Sky,
    /// Camera-facing particle quads, soft round sprites, alpha blended.
    Particle,
    /// World-space text glyphs from a font atlas.
    Text,
    /// A haze that fades with height: colour at the object's bottom, transparent at "_Height"
    /// units above it. Unlit, alpha blended.
    VerticalFog,
};

/// Colour, named properties and a shader kind. An asset shared by every renderer that uses it
/// (shared_ptr): changing a shared material changes every object that shows it, which is how
/// the zones recolour the world at once. MeshRenderer::material() gives one renderer its own
/// copy instead.
class Material {
public:
    /// Render queues: opaque geometry draws first, then transparent from far to near.
    static constexpr int kQueueGeometry = 2000;
    static constexpr int kQueueTransparent = 3000;

    explicit Material(ShaderKind shader = ShaderKind::Lit, Rgba color = Rgba::white(), std::string name = "Material");
    static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit, Rgba color = Rgba::white(),
                                            const std::string& name = "Material") {
        return std::make_shared<Material>(shader, color, name);
    }
    /// A new material with every value of the source (name gets " (Instance)").
    static std::shared_ptr<Material> Instantiate(const Material& source);

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    /// The main colour, also readable as "_Color".
    Rgba color = Rgba::white();
    /// Draw order; at or above kQueueTransparent the material is alpha blended.
    int renderQueue = kQueueGeometry;
    /// The main texture ("_MainTex"), multiplied with the colour; null for none.
    std::shared_ptr<Texture2D> mainTexture;
    /// Adds this colour unlit (glowing portals, fever); black for none.
    Rgba emission = Rgba::black();

    bool transparent() const { return renderQueue >= kQueueTransparent; }
    /// Makes the material alpha blended (queue 3000) or opaque (queue 2000).
    void SetTransparent(bool t) { renderQueue = t ? kQueueTransparent : kQueueGeometry; }

    // Named properties. "_Color", "_EmissionColor" and "_MainTex" map to the fields above.
    void SetColor(const std::string& property, Rgba c);
    /// The colour, or black when the material has no such property.
    Rgba GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float v);
    /// The value, or 0 when the material has no such property.
    float GetFloat(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

    /// Bumped on every change, so a backend can tell that uniforms need refreshing.
    uint64_t version() const { return version_; }
    /// Plain-data access for the renderer (no allocation per frame).
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
    const std::vector<std::pair<std::string, Rgba>>& colors() const { return colors_; }

private:
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, Rgba>> colors_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture2D>>> textures_;
    uint64_t version_ = 1;
};

}  // namespace engine
