#pragma once
// Rounds a bar's corners by the configured shape before its first frame: half its height for
// round (a pill), a quarter for rounded, an eighth for edge. The bar's graphic is a RoundedImage.
#include "engine/core/Component.h"

namespace ui_kit {
using engine::Component;
}  // namespace ui_kit

namespace ui_kit {

class BarDesign : public Component {
public:
    void Start() override { Init(); }
    void Init() { SetCorner(); }

private:
    void SetCorner();
};

}  // namespace ui_kit
