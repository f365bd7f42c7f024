#pragma once
// The win panel's readout of the platform the end enemy landed on ("5.6X"), shown each time
// the panel opens. Display only: it reads the landed platform's label and changes nothing.
// With no platform landed on (the enemy came to rest on the road) the readout hides itself.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

using engine::Component;
using engine::Ref;
using engine::Text;

class WinMultiplierText : public Component {
public:
    /// (editor) The readout's text; its object is hidden when there is nothing to show.
    Ref<Text> text;
    void OnEnable() override;
};
