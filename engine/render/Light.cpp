#include "Light.h"

#include "RenderRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

Light::Light() { RenderRegistry<Light>::Add(this); }

Light::~Light() { RenderRegistry<Light>::Remove(this); }

const std::vector<Light*>& Light::All() { return RenderRegistry<Light>::list(); }

Light* Light::MainDirectional() {
    Light* best = nullptr;
    for (Light* l : All()) {
        if (l->type != Type::Directional || !l->isActiveAndEnabled()) continue;
        // Ties keep the lower id, so the choice does not depend on registry order.
        if (!best || l->intensity > best->intensity || (l->intensity == best->intensity && l->id() < best->id()))
            best = l;
    }
    return best;
}

}  // namespace engine
