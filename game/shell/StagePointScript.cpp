/*
 * Styles a stage point once as it awakes and later switches it between its two looks. Awake
 * gathers the rounded images of the object and its direct children, then applies the configured
 * design's radius and tilt. ChangeStagePoint restarts the object, then sets which look is active.
 */
#include "StagePointScript.h"

#include <vector>

#include "Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/ui/RoundedImage.h"

using engine::GameObject;
using engine::Log;
using engine::Quat;
using engine::RoundedImage;
using engine::Transform;

void StagePointScript::Awake() {
    std::vector<RoundedImage*> corners;
    auto collect = [&corners](GameObject* go) {
        if (RoundedImage* r = go->GetComponent<RoundedImage>())
            corners.push_back(r);
        else
            Log::Warning("StagePointScript: " + go->name + " has no rounded image, its corners stay as they are");
    };
    // Direct children only: an image nested deeper keeps its own corners.
    collect(gameObject());
    for (Transform* child : transform()->children()) collect(child->gameObject());

    switch (Config::DesignSettings::stagePointDesign) {
        case StandardAssets::StagePointDesign::diagonal:
            for (RoundedImage* r : corners) r->SetRadius(0.0f);
            transform()->SetLocalRotation(Quat::Euler(33.75f, 11.25f, 0.0f));
            break;
        case StandardAssets::StagePointDesign::round:
            for (RoundedImage* r : corners) r->SetRadius(1000.0f);
            transform()->SetLocalRotation(Quat::Euler(0.0f, 0.0f, 0.0f));
            break;
        // Other designs keep the radius and rotation the object came with.
        default:
            break;
    }
}

void StagePointScript::ChangeStagePoint(bool turnOn) {
    // Off and on again, so its popup plays anew.
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
    // Each look may be unset; with turnOn true, stageON becomes active and stageOFF inactive.
    if (GameObject* on = stageON.get()) on->SetActive(turnOn);
    if (GameObject* off = stageOFF.get()) off->SetActive(!turnOn);
}
