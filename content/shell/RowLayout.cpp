/*
 * Spreads the children evenly around x = 0 and keeps their y, working again only when their number
 * changes.
 */
#include "RowLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

using engine::RectTransform;
using engine::Transform;

void RowLayout::LateUpdate() {
    const auto& children = transform()->children();
    if (children.size() == laidOut_) return;
    laidOut_ = children.size();
    // Three children at spacing 64 land at -64, 0 and 64; a single one lands at 0.
    float x = -0.5f * spacing * static_cast<float>(laidOut_ > 0 ? laidOut_ - 1 : 0);
    for (Transform* child : children) {
        if (RectTransform* rt = RectTransform::Find(child->gameObject())) {
            rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
        }
        x += spacing;
    }
}
