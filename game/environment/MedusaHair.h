#pragma once
// Desynchronises idle animations: a crowd of figures built from one template would otherwise
// breathe in step. Each time the object is enabled, every animator picks one of the idle
// variants ("Idle0", "Idle1", ...) and a random point in it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}  // namespace engine

using engine::Animator;
using engine::Component;
using engine::Ref;

class MedusaHair : public Component {
public:
    /// (editor) The animators to scatter.
    std::vector<Ref<Animator>> anim;
    /// (editor) How many idle variants the animators have ("Idle0" to "Idle<c-1>").
    int32_t c = 1;

    void OnEnable() override;
};
