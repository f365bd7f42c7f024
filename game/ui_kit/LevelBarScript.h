#pragma once
// Shows the one of its three objects that matches the configured colour design.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace ui_kit {
using engine::Component;
using engine::GameObject;
using engine::Ref;
}  // namespace ui_kit

namespace ui_kit {

class LevelBarScript : public Component {
public:
    Ref<GameObject> mono;
    Ref<GameObject> inner;
    Ref<GameObject> outer;

    void Start() override { Init(); }

private:
    void Init();
};

}  // namespace ui_kit
