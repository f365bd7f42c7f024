#pragma once
// A marker on the end area: it only publishes itself, so code can find the end of the level.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

using engine::Component;
using engine::Ref;

class EndScript : public Component {
public:
    /// The live end area, set at creation.
    static inline Ref<EndScript> scr;
    void Awake() override;
    void OnDestroy() override;
};
