#pragma once
// The level progress bar's fill: how far along the track the character has got, read each
// frame from its place on the track. Display only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

using engine::Component;
using engine::Image;
using engine::Ref;

class RunProgress : public Component {
public:
    /// (editor) The fills of the bar's looks (one per colour design; one is shown).
    std::vector<Ref<Image>> fills;
    void Update() override;

private:
    float reached_ = 0.0f;
};
