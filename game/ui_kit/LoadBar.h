#pragma once
// The loading screen's bar: its filled image catches up with the loading progress at up to
// five full bars per second of real time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}  // namespace engine

namespace ui_kit {
using engine::Component;
using engine::Image;
using engine::Ref;
}  // namespace ui_kit

namespace ui_kit {

class LoadBar : public Component {
public:
    void Start() override;
    void LateUpdate() override;

private:
    Ref<Image> image;
};

}  // namespace ui_kit
