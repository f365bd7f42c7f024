#pragma once
// The lose panel's readout of how far the run got along the track ("62% OF THE WAY"), shown
// each time the panel opens. Display only: it reads the character's place on the track.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

using engine::Component;
using engine::Ref;
using engine::Text;

class LoseReadout : public Component {
public:
    /// (editor) The readout's text; its object is hidden when there is no run to read.
    Ref<Text> text;
    /// The words for a run that got `percent` (0..1) of the way; rounded down, so a run that
    /// fell just short never reads 100 %.
    static std::string For(double percent);
    void OnEnable() override;
};
