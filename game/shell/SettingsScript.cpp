/*
 * Shows one variant's settings screen and turns its button calls into changes of the stored
 * options. Enabling picks the screen for the configured version, hides the others and paints its
 * two buttons from Values. ChangeOption flips a value there, saves, then repaints, so the buttons
 * follow the stored state.
 */
#include "SettingsScript.h"

#include "Config.h"
#include "PrivacyDialog.h"
#include "SA.h"
#include "Values.h"
#include "Variants.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui_kit/ButtonScript.h"

using engine::GameObject;
using engine::Ref;

namespace {
void SetShown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.get()) g->SetActive(shown);
}

StandardAssets::UIColors OnOffColor(bool on) {
    return on ? StandardAssets::UIColors::green : StandardAssets::UIColors::red;
}

void Paint(const Ref<ui_kit::ButtonScript>& button, bool on, bool caption) {
    ui_kit::ButtonScript* b = button.get();
    if (!b) return;
    b->button.uiColor = OnOffColor(on);
    if (caption) b->button.text = on ? "ON" : "OFF";
}

void Rebuild(const Ref<ui_kit::ButtonScript>& button) {
    if (ui_kit::ButtonScript* b = button.get()) b->button.Init();
}
}  // namespace

void SettingsScript::OnEnable() {
    // The four are passed in a different order from their declaration in the header; they share
    // one type, so swapping two would still compile and show the wrong screen.
    const Version* picked = PickVariant(Config::DesignSettings::version, drovik, selmar, quinto, pavrel);
    if (!picked) return;
    SetShown(selmar.settings, false);
    SetShown(drovik.settings, false);
    SetShown(quinto.settings, false);
    SetShown(pavrel.settings, false);
    // Comes last because the picked screen is among the four just hidden.
    SetShown(picked->settings, true);
    RefreshButtons();
}

void SettingsScript::RefreshButtons() {
    const Variant* variant = Variant::Find(Config::DesignSettings::version);
    if (!variant) return;
    const Version* v = PickVariant(variant->version, drovik, selmar, quinto, pavrel);
    const bool captions = variant->settingsCaptions;
    Paint(v->soundButton, Values::soundOn, captions);
    Paint(v->hapticButton, Values::hapticOn, captions);
    // Paint only sets fields; Init runs afterwards, with the new colour and caption in place.
    Rebuild(v->soundButton);
    Rebuild(v->hapticButton);
}

void SettingsScript::ChangeOption(int optionIndex) {
    switch (static_cast<Option>(optionIndex)) {
        case Option::PrivacyPolicy:
            PrivacyDialog::OpenPrivacyPolicy();
            break;
        case Option::Haptic:
            Values::hapticOn = !Values::hapticOn;
            break;
        case Option::Sound:
            Values::soundOn = !Values::soundOn;
            break;
        default:
            break;
    }
    SA::Hide::Save();
    RefreshButtons();
}
