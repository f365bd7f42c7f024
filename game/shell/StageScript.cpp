/*
 * Builds a row of stage points from a template and lights them one at a time. Awake picks the
 * template and installs the two links through which other code calls in. Initialize appends points
 * to stagePointScripts and lists the new ones for the entrance; ActivateNextStage walks the same
 * vector with currentStage, which Initialize does not reset.
 */
#include "StageScript.h"

#include "Config.h"
#include "ShellLinks.h"
#include "StagePointScript.h"
#include "Variants.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "game/ui_kit/AnimationPopupList.h"

using engine::GameObject;
using engine::Instantiate;
using engine::Log;
using engine::Ref;

void StageScript::Awake() {
    scr = this;
    // A value outside the table takes drovik's template.
    const Prefab* const* picked = PickVariant(Config::DesignSettings::version, stagePointDrovik, stagePointSelmar,
                                              stagePointQuinto, stagePointPavrel);
    // picked points at one of the four members, so it can be non-null while the template in that
    // member is null; Initialize checks for that.
    stagePoint = picked ? *picked : stagePointDrovik;
    parent = transform();
    currentStage = 0;
    stagePointScripts.clear();
    ShellLinks::stagesInitialize.Set(this, [this](int stages) { Initialize(stages); });
    ShellLinks::stagesActivateNext.Set(this, [this] { ActivateNextStage(); });
}

void StageScript::Initialize(int stages) {
    ui_kit::AnimationPopupList* popup = gameObject()->GetComponent<ui_kit::AnimationPopupList>();
    // Drops earlier points from the entrance but not from stagePointScripts: after three points
    // with one lit, Initialize(2) leaves five, the popup lists the two new ones and index 1 is lit
    // next.
    if (popup) popup->parentList.childList.clear();
    if (!stagePoint && stages > 0) {
        Log::Warning("StageScript on " + gameObject()->name + ": no stage point template for this variant");
        return;
    }
    for (int i = 0; i < stages; ++i) {
        GameObject* made = Instantiate(stagePoint, parent.get());
        if (!made || made->transform()->children().empty()) {
            Log::Warning("StageScript: the stage point template " + stagePoint->name + " has no child");
            continue;
        }
        GameObject* point = made->transform()->children().front()->gameObject();
        StagePointScript* script = point->GetComponent<StagePointScript>();
        if (!script) {
            Log::Warning("StageScript: the first child of " + stagePoint->name + " has no StagePointScript");
            continue;
        }
        if (popup) popup->parentList.childList.push_back({{Ref<GameObject>(point)}});
        stagePointScripts.push_back(script);
        // Hidden until the entrance brings it in; without one it shows at once.
        point->SetActive(popup == nullptr);
    }
    // Called after the loop, when the list is complete.
    if (popup) popup->Init();
}

void StageScript::ActivateNextStage() {
    if (currentStage >= static_cast<int>(stagePointScripts.size())) {
        Log::Warning("Nächste Stage aktivieren nicht möglich ");
        return;
    }
    Ref<StagePointScript> point = stagePointScripts[currentStage];
    // Advances before the point is checked, so a destroyed point uses up its turn.
    currentStage += 1;
    if (StagePointScript* p = point.get()) p->ChangeStagePoint(true);
}
