/*
 * Keeps one list of enabled markers and, on request, turns each into a screen rectangle with a
 * depth. OnEnable and OnDisable maintain the list; AllShown walks it and projects everything
 * afresh through the main camera, so its result holds only for the moment of the call.
 */
#include "LabelsKeepClear.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace ui_kit {

using engine::Bounds;
using engine::Camera;
using engine::MeshRenderer;
using engine::Rect;
using engine::Vec3;

std::vector<LabelsKeepClear*>& LabelsKeepClear::Enabled() {
    static std::vector<LabelsKeepClear*> marked;
    return marked;
}

void LabelsKeepClear::OnEnable() { Enabled().push_back(this); }

void LabelsKeepClear::OnDisable() {
    auto& marked = Enabled();
    marked.erase(std::remove(marked.begin(), marked.end(), this), marked.end());
}

std::vector<LabelsKeepClear::Shown> LabelsKeepClear::AllShown() {
    std::vector<Shown> out;
    Camera* cam = Camera::main();
    if (!cam) return out;
    for (LabelsKeepClear* mark : Enabled()) {
        if (!mark->isActiveAndEnabled()) continue;
        // The box starts inside out, so the first projected corner sets all four edges.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        bool behind = false, any = false;
        for (MeshRenderer* r : mark->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
            if (!r->isVisible()) continue;
            const Bounds b = r->bounds();
            for (int i = 0; i < 8 && !behind; ++i) {
                // The three low bits of i choose the sign on each axis: i = 5 (binary 101) gives
                // +x, -y, +z.
                Vec3 corner = b.center + Vec3{(i & 1 ? 1.f : -1.f) * b.extents.x, (i & 2 ? 1.f : -1.f) * b.extents.y,
                                              (i & 4 ? 1.f : -1.f) * b.extents.z};
                Vec3 s = cam->WorldToScreenPoint(corner);
                // A box reaching behind the camera has no sound projection; it is under the
                // camera, past everything a label could hide.
                if (s.z <= cam->nearClipPlane) behind = true;
                x0 = std::min(x0, s.x);
                x1 = std::max(x1, s.x);
                y0 = std::min(y0, s.y);
                y1 = std::max(y1, s.y);
            }
            any = true;
        }
        // One corner behind the near plane drops the whole object, because the rectangle gathered
        // so far would be incomplete.
        if (!any || behind) continue;
        // The depth is that of the object's own position, not of its nearest corner.
        float depth = cam->WorldToScreenPoint(mark->transform()->position()).z;
        out.push_back({Rect{x0, y0, x1 - x0, y1 - y0}, depth});
    }
    return out;
}

}  // namespace ui_kit
