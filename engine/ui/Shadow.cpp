/*
 * Keeps the shadow list of the object's RectTransform in step with the component's life: added on
 * Awake, taken out on destruction.
 */
#include "Shadow.h"

#include <algorithm>

#include "RectTransform.h"

namespace engine {

void Shadow::Awake() { RectTransform::Require(gameObject())->mutableParts().shadows.push_back(this); }

void Shadow::OnDestroy() {
    if (RectTransform* rt = RectTransform::Find(gameObject())) {
        auto& v = rt->mutableParts().shadows;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

}  // namespace engine
