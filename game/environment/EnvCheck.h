#pragma once
// Environment dressing that the tuning switch DebugScript::env can hide: the object stays as it
// is when the switch is on and is deactivated before its first frame when it is off. The switch
// is read once, so changing it affects only dressing that starts afterwards (the next level).
#include "engine/core/Component.h"

using engine::Component;

class EnvCheck : public Component {
public:
    void Start() override;
};
