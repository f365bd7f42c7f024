/*
 * Switches the tutorial prompt to None on enable, if a TutorialScript exists.
 */
#include "PanelClearsPrompt.h"

#include "game/gameplay/TutorialScript.h"

void PanelClearsPrompt::OnEnable() {
    if (TutorialScript* prompt = TutorialScript::scr.get()) prompt->StartTutorial(TutorialScript::Tutorial::None);
}
