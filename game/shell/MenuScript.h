#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

using engine::Component;
using engine::GameObject;
using engine::Ref;

/// The publisher-variant switch of the menu screen: each time it is enabled it shows the configured
/// variant's object and hides the other three. Owned by its object.
class MenuScript : public Component {
public:
    Ref<GameObject> selmar, quinto, drovik, pavrel;

    void OnEnable() override;
};
