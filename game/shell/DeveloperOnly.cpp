/*
 * Polls debug keys and, on request, blanks the interface, with both steps run from Update and
 * skipped outside a development build. The first copy to wake claims scr, and a further copy
 * disables itself while that one lives. The interface switch works by disabling components, and
 * nothing here enables them again.
 */
#include "DeveloperOnly.h"

#include "Config.h"
#include "SA.h"
#include "engine/core/FindObjects.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using engine::FindObjectsOfType;
using engine::Image;
using engine::Input;
using engine::KeyCode;
using engine::Log;
using engine::Text;

void DeveloperOnly::Awake() {
    // A holder already marked for destruction does not count, so its successor can take over scr.
    if (DeveloperOnly* live = scr.get(); live && live != this && !live->destroyRequested()) {
        SetEnabled(false);
        return;
    }
    scr = this;
}

void DeveloperOnly::Update() {
    if (!developmentBuild) return;
    GamePhaseChanger();
    CheckUI();
}

void DeveloperOnly::GamePhaseChanger() {
    if (Input::GetKeyDown(KeyCode::F)) SA::StartGame();
    if (Input::GetKeyDown(KeyCode::G)) SA::End(true, 0.0f);
    if (Input::GetKeyDown(KeyCode::H)) SA::End(false, 0.0f);
    if (Input::GetKeyDown(KeyCode::J)) SA::LoadScene(-1);
    if (Input::GetKeyDown(KeyCode::X)) {
        SA::ActivateNextStage();
        Log::Info("X");
    }
    if (Input::GetKeyDown(KeyCode::Y)) {
        SA::Stages(3);
        Log::Info("Y");
    }
}

void DeveloperOnly::CheckUI() {
    // Repeated every frame, so an image or text created later is disabled too.
    if (Config::Developer::uiActive) return;
    // Images first, then texts; Image also covers its rounded kind.
    for (Image* image : FindObjectsOfType<Image>(true)) image->SetEnabled(false);
    for (Text* text : FindObjectsOfType<Text>(true)) text->SetEnabled(false);
}
