/*
 * Arms a portal for a single pass and matches its gates to the portal data. Layout first trims or
 * pads the kind list, because the gates then index it by child position.
 */
#include "PortalScript.h"

#include "PortalTrigger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using engine::GameObject;
using engine::Transform;

void PortalScript::Start() { activ = true; }

void PortalScript::Layout() {
    const size_t count = portal.portalCount < 0 ? 0 : static_cast<size_t>(portal.portalCount);
    if (portal.fus.size() > count) portal.fus.resize(count);
    while (portal.fus.size() < count) portal.fus.push_back(PortalFusion::Human);
    for (size_t i = 0; i < objPortals.size(); ++i) {
        GameObject* layout = objPortals[i].get();
        if (!layout) continue;
        // Layout i holds i + 1 gates, so a count of 2 shows index 1, and a count of 0 hides every
        // layout.
        const bool shown = i + 1 == count;
        layout->SetActive(shown);
        if (!shown) continue;
        Transform* t = layout->transform();
        for (int j = 0; j < t->childCount() && j < static_cast<int>(count); ++j) {
            if (auto* gate = t->GetChild(j)->gameObject()->GetComponent<PortalTrigger>()) {
                gate->fusion = portal.fus[static_cast<size_t>(j)];
                gate->RefreshLook();
            }
        }
    }
}
