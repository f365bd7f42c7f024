/*
 * Sets a bar's corner radius as a fraction of its own height, chosen by the configured shape: a
 * bar 40 high gets 20, 10 or 5. The height is read at the time of the call, so a later resize
 * needs another Init.
 */
#include "BarDesign.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "game/shell/Config.h"

using engine::RectTransform;
using engine::RoundedImage;

namespace ui_kit {

void BarDesign::SetCorner() {
    auto* rounded = gameObject()->GetComponent<RoundedImage>();
    auto* rt = gameObject()->GetComponent<RectTransform>();
    // Without both components the bar keeps the corners it has.
    if (!rounded || !rt) return;
    float h = rt->size().y;
    switch (Config::DesignSettings::uiShapeDesign) {
        case StandardAssets::UIShapeDesign::round:
            rounded->SetRadius(h * 0.5f);
            break;
        case StandardAssets::UIShapeDesign::rounded:
            rounded->SetRadius(h * 0.25f);
            break;
        case StandardAssets::UIShapeDesign::edge:
            rounded->SetRadius(h * 0.125f);
            break;
        default:
            break;
    }
}

}  // namespace ui_kit
