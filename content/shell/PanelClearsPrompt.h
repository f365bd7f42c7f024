#pragma once
// On an end panel: when the panel opens, the run's prompt ("DRAG TO CONTROL") fades out, so it
// does not peek out from under the panel's plate.
#include "engine/core/Component.h"

using engine::Component;

class PanelClearsPrompt : public Component {
public:
    void OnEnable() override;
};
