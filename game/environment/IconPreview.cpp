/*
 * Builds a grid of icon images once, at creation, filling rows from the top left with as many
 * columns as the sheet's width allows.
 */
#include "IconPreview.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

using engine::Image;
using engine::RectTransform;
using engine::UI;

void IconPreview::Awake() {
    // As many columns as the sheet's rectangle holds; six when it has none.
    int columns = 6;
    if (auto* area = gameObject()->GetComponent<RectTransform>()) {
        float width = area->rect().width;
        // One gap comes off first because n columns need n + 1 gaps; the minimum of one keeps the
        // division below from dividing by zero.
        if (width > 0) columns = std::max(1, static_cast<int>((width - kGap) / (kIconSize + kGap)));
    }
    const float step = kIconSize + kGap;
    for (size_t i = 0; i < icons.size(); ++i) {
        // With six columns, icon 7 goes to column 1 of row 1.
        int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        RectTransform* rect = UI::CreateRect("icon" + std::to_string(i), transform(), {0, 1}, {0, 1},
                                             {kGap + col * step, -(kGap + row * step)}, {kIconSize, kIconSize}, {0, 1});
        auto* image = rect->gameObject()->AddComponent<Image>();
        image->sprite = icons[i];
        image->preserveAspect = true;
        image->raycastTarget = false;
        // Overwritten on each pass, so it ends as the last icon made.
        icon = rect->gameObject();
    }
}
