/*
 * Activates one of three variant objects by the design setting, then fills in text and colour for
 * the outcome. Start runs Init, which ends in CheckOutcome, and that calls SetText and SetColors.
 * Since this happens once, endOutcome must be set before Start.
 */
#include "LevelBarDesign.h"

#include "SetColor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/shell/Config.h"

using engine::GameObject;
using engine::Text;

namespace ui_kit {

using namespace StandardAssets;

void LevelBarDesign::Init() {
    // All variants are hidden first, so one left active in the template can't show beside the
    // chosen one; an unknown design shows none.
    for (GameObject* go : {round.get(), bar.get(), without.get()})
        if (go) go->SetActive(false);
    GameObject* chosen = nullptr;
    switch (Config::DesignSettings::uiEndPanelDesign) {
        case UIEndPanelDesign::round:
            chosen = round.get();
            break;
        case UIEndPanelDesign::bar:
            chosen = bar.get();
            break;
        case UIEndPanelDesign::without:
            chosen = without.get();
            break;
        default:
            break;
    }
    if (chosen) chosen->SetActive(true);
    CheckOutcome();
}

void LevelBarDesign::CheckOutcome() {
    using P = Config::GameSettings::EndPanel;
    switch (endOutcome) {
        case EndOutcome::Win:
            SetText(std::string(P::levelName) + " " + P::endBarTextWin);
            SetColors(P::levelEndBarColorWin);
            break;
        case EndOutcome::Lose:
            SetText(std::string(P::levelName) + " " + P::endBarTextLose);
            SetColors(P::levelEndBarColorLose);
            break;
        case EndOutcome::Bonus:
            // Bonus stands for a bonus level that was lost, so it borrows the lose text as its
            // last word.
            SetText(std::string(P::endBarTextBonus) + " " + P::levelName + " " + P::endBarTextLose);
            SetColors(P::levelEndBarColorBonus);
            break;
        default:
            break;
    }
}

void LevelBarDesign::SetText(const std::string& value) {
    for (const auto& r : endBarText)
        if (Text* t = r.get()) t->text = value;
}

void LevelBarDesign::SetColors(UIColors color) {
    // The SetColor components below have painted at their creation already; repaint them so
    // the bar reads in the outcome's colour, not in the template's.
    for (SetColor* s : gameObject()->GetComponentsInChildren<SetColor>(false)) {
        // SetColors takes no argument, so the new colour has to be in the field before the call.
        s->color = color;
        s->SetColors();
    }
}

}  // namespace ui_kit
