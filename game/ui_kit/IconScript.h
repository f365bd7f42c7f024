#pragma once
// Shows an icon of the configured icon set on its image before its first frame, with the
// configured drop shadow. Without a Resources instance the editor sprite stays.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shell/StandardAssets.h"

namespace engine {
class Image;
}  // namespace engine

namespace ui_kit {
using engine::Component;
using engine::Image;
using engine::Ref;
}  // namespace ui_kit

namespace ui_kit {

class IconScript : public Component {
public:
    StandardAssets::UIIcon uiIcon = StandardAssets::UIIcon::Ad;
    StandardAssets::UIShadow uiShadow = StandardAssets::UIShadow::ShadowEnabled;

    void Start() override { Init(uiIcon, true); }
    /// Sets the sprite for icon (and the field); applies the shadow when withShadow.
    void Init(StandardAssets::UIIcon icon, bool withShadow);

private:
    Ref<Image> image;
};

}  // namespace ui_kit
