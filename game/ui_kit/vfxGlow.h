#pragma once
// Pulses the image on its object between two colours, about 0.7 s of real time each way,
// starting at startColor and rising. The button builder hands it the front and glow-end
// colours and enables it; the pulse position is kept across stops.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"

namespace engine {
class Image;
}  // namespace engine

namespace ui_kit {
using engine::Component;
using engine::Image;
using engine::Ref;
using engine::Rgba;
}  // namespace ui_kit

namespace ui_kit {

class vfxGlow : public Component {
public:
    Rgba startColor = Rgba::white();
    Rgba endColor = Rgba::white();
    /// The pulse runs (every frame while enabled).
    bool startAnimate = false;

    void Awake() override;
    void Update() override;

    /// The pulse position, 0 at startColor and 1 at endColor.
    float position() const { return scalar; }
    bool rising() const { return animateUp; }

private:
    Ref<Image> image;
    bool animateUp = true;
    float scalar = 0.0f;
};

}  // namespace ui_kit
