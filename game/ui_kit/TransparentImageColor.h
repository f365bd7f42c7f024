#pragma once
// Paints its image in the configured transparent colour before its first frame.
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

class TransparentImageColor : public Component {
public:
    void Start() override { Init(); }

private:
    void Init();
    void SetImageColor();
    Ref<Image> thisImage;
};

}  // namespace ui_kit
