#pragma once
// An icon sheet: at creation, one interface image per sprite, named "icon0", "icon1", ... and
// laid out left to right, top to bottom in the object's rectangle, so the whole icon set can be
// checked at a glance (and captured with SA_Screenshots).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Sprite;

class IconPreview : public Component {
public:
    /// Side of one icon and the gap around it, reference units.
    static constexpr float kIconSize = 110.0f;
    static constexpr float kGap = 10.0f;

    /// (editor) The sprites to show, in order (shared, not owned).
    std::vector<std::shared_ptr<Sprite>> icons;
    /// The image object made last; null before creation or without sprites.
    Ref<GameObject> icon;

    /// Builds the sheet.
    void Awake() override;
};
