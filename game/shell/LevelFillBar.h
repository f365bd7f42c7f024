#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}  // namespace engine

using engine::Component;
using engine::Image;
using engine::Ref;

/// The level's fill bar on the in-game overlay. Hidden at creation; SA::SetFill shows it, and
/// from then on it shows Values::fillBar while a level runs. Owned by its object.
class LevelFillBar : public Component {
public:
    /// The live instance; set at creation, reads null once it is destroyed.
    static inline Ref<LevelFillBar> fillBar;

    /// The filled image that shows the progress; set by the scene builder.
    Ref<Image> image;

    void Awake() override;
    void Update() override;
};
