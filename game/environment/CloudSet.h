#pragma once
// The cloud fields below the track. They leapfrog: a field the camera has passed by half a
// field's length jumps to the front, one field length beyond the last, so a few fields cover a
// track of any length.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

using engine::Component;
using engine::Ref;
using engine::Transform;

class CloudSet : public Component {
public:
    /// (editor) The fields, laid out along world z at `dist` steps from z = 0.
    std::vector<Ref<Transform>> tr;

    /// How many jumps have been made, plus the fields laid out at the start minus one.
    int32_t index() const { return index_; }
    /// Length of one field along z.
    float dist() const { return dist_; }

    /// Moves every field the camera rig has passed by half a field to the front.
    void Update() override;

private:
    int32_t index_ = 2;
    float dist_ = 150.0f;
};
