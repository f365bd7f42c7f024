/*
 * Fetches the sprite for an icon from the shared Resources instance, puts it on this object's
 * Image and, if asked, has Resources add the shadow.
 */
#include "IconScript.h"

#include "Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

using engine::Image;

namespace ui_kit {

void IconScript::Init(StandardAssets::UIIcon icon, bool withShadow) {
    Resources* r = Resources::scr.get();
    if (!r) return;
    image = gameObject()->GetComponent<Image>();
    if (Image* img = image.get()) img->sprite = r->GetIcon(icon);
    uiIcon = icon;
    if (withShadow) Resources::SetShadow(gameObject(), uiShadow);
}

}  // namespace ui_kit
