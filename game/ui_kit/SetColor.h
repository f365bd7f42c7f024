#pragma once
// Paints a group of images from one colour name at creation: background images with entry 0
// of the colour set, back 1, front 2, icon 3, gloss 4. SetColors(c) paints another colour
// without changing the field, so a later SetColors() goes back to it.
#include <vector>

#include "Resources.h"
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

class SetColor : public Component {
public:
    StandardAssets::UIColors color = StandardAssets::UIColors::blue;
    std::vector<Ref<Image>> background;
    std::vector<Ref<Image>> back;
    std::vector<Ref<Image>> front;
    std::vector<Ref<Image>> icon;
    std::vector<Ref<Image>> gloss;

    void Awake() override { Init(); }
    /// Repaints from the color field.
    void SetColors();
    /// Repaints from c; the color field stays.
    void SetColors(StandardAssets::UIColors c);

private:
    void Init();
    void SetColorOfArray(const std::vector<Ref<Image>>& images, int index);
    const Resources::ColorSet* colors = nullptr;
};

}  // namespace ui_kit
