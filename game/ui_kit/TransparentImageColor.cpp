/*
 * At start it caches the object's Image, then colours it; SetImageColor does nothing while that
 * reference is empty.
 */
#include "TransparentImageColor.h"

#include "Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

using engine::Image;

namespace ui_kit {

void TransparentImageColor::Init() {
    thisImage = gameObject()->GetComponent<Image>();
    SetImageColor();
}

void TransparentImageColor::SetImageColor() {
    if (Image* img = thisImage.get()) img->color = Resources::GetTransparentImageColor();
}

}  // namespace ui_kit
