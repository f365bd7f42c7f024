#pragma once
// On an end panel's plate: world text whose block lies under the plate (gate and platform
// numbers) is switched off while the plate is shown, so it does not read faintly through it;
// so are the counters that follow something (the health counter over the fallen character),
// wherever they stand. The texts come back when the plate goes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class TextMesh;
}

namespace ui_kit {
using engine::Component;
using engine::Ref;
using engine::TextMesh;
}  // namespace ui_kit

namespace ui_kit {

class WorldTextCover : public Component {
public:
    /// Hides the world text under the plate's rectangle and shows again what left it.
    void LateUpdate() override;
    /// Everything hidden comes back.
    void OnDisable() override;

    /// The texts hidden now.
    std::size_t hiddenCount() const { return hidden_.size(); }

private:
    std::vector<Ref<TextMesh>> hidden_;
};

}  // namespace ui_kit
