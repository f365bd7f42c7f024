/*
 * Each paint looks up one colour set and writes one of its entries into each list, skipping null
 * image references.
 */
#include "SetColor.h"

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

using engine::Image;
using engine::Ref;

namespace ui_kit {

void SetColor::Init() { SetColors(); }

void SetColor::SetColors() { SetColors(color); }

void SetColor::SetColors(StandardAssets::UIColors c) {
    // Must precede the calls below, which read through this pointer; it is null until the first
    // paint.
    colors = &Resources::GetColors(c);
    SetColorOfArray(background, 0);
    SetColorOfArray(back, 1);
    SetColorOfArray(front, 2);
    SetColorOfArray(icon, 3);
    SetColorOfArray(gloss, 4);
}

void SetColor::SetColorOfArray(const std::vector<Ref<Image>>& images, int index) {
    for (const auto& r : images)
        if (Image* img = r.get()) img->color = (*colors)[static_cast<size_t>(index)];
}

}  // namespace ui_kit
