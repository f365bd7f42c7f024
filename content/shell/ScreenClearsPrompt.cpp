#include "ScreenClearsPrompt.h"

void ScreenClearsPrompt::OnEnable() {
    TutorialScript* prompt = TutorialScript::scr.get();
    putAway_ = prompt ? prompt->currentTutorial : TutorialScript::Tutorial::None;
    if (prompt && putAway_ != TutorialScript::Tutorial::None) prompt->StartTutorial(TutorialScript::Tutorial::None);
}

void ScreenClearsPrompt::OnDisable() {
    TutorialScript* prompt = TutorialScript::scr.get();
    if (prompt && putAway_ != TutorialScript::Tutorial::None &&
        prompt->currentTutorial == TutorialScript::Tutorial::None)
        prompt->StartTutorial(putAway_);
    putAway_ = TutorialScript::Tutorial::None;
}
