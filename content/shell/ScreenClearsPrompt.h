#pragma once
// On a screen laid over the menu (the settings): while it is shown, the run's prompt ("DRAG TO
// MOVE") is put away, so it does not show through under the screen's buttons; when the screen
// closes, the prompt it put away comes back.
#include "engine/core/Component.h"
#include "game/gameplay/TutorialScript.h"

using engine::Component;

class ScreenClearsPrompt : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    TutorialScript::Tutorial putAway_ = TutorialScript::Tutorial::None;
};
