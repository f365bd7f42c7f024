#pragma once
// A full-screen background: a vertical two-colour gradient generated as a one-pixel-wide
// texture shown in the RawImage on the same object, over the whole height (linear) or over
// the top third only (drittel), as Config::DesignSettings::backgroundColor says. The colours
// come from the fields or, with sky on, from one of seven presets. Built before the first frame
// and again on each Refresh(); texture filtering stretches the few rows smoothly.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"

namespace engine {
class RawImage;
class Texture2D;
}  // namespace engine

namespace ui_kit {
using engine::Component;
using engine::RawImage;
using engine::Ref;
using engine::Rgba;
using engine::Texture2D;
}  // namespace ui_kit

namespace ui_kit {

class UIGradient : public Component {
public:
    enum class SkyColor { blue, orange, green, purple, red, space, beach };

    /// The instance refreshed last.
    static inline Ref<UIGradient> uiGradient;

    Rgba colorTop = Rgba::white();
    Rgba colorBottom = Rgba::black();
    bool sky = true;
    SkyColor skyColor = SkyColor::blue;

    void Start() override { Refresh(); }
    /// Takes the preset (with sky on), builds a new texture and shows it.
    void Refresh();

    /// The texture of the last refresh (row 0 at the bottom).
    const std::shared_ptr<Texture2D>& texture() const { return backgroundTexture; }
    /// Gradient rows; the texture has this many (linear) or three times as many (drittel).
    int qualitySize() const { return qualitySize_; }
    void SetQualitySize(int q) { qualitySize_ = q > 0 ? q : 1; }

private:
    void SetSkyColor();
    void SetColor();

    Ref<RawImage> img;
    std::shared_ptr<Texture2D> backgroundTexture;
    int qualitySize_ = 20;
};

}  // namespace ui_kit
