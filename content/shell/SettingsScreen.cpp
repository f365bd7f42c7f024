#include "SettingsScreen.h"

#include "ScreenClearsPrompt.h"
#include "ShellLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "game/shell/SettingsScript.h"
#include "game/shell/StaticObjects.h"
#include "game/shell/Variants.h"
#include "game/ui_kit/AnimationPopup.h"
#include "game/ui_kit/ButtonScript.h"
#include "game/ui_kit/WidgetTemplate.h"

using engine::Canvas;
using engine::GameObject;
using engine::RectTransform;
using engine::Ref;
using engine::Rgba;
using engine::Transform;

using namespace StandardAssets;

namespace {
void Page(Transform* canvas, const Variant& look, SettingsScript::Version& set) {
    RectTransform* page = ShellLook::FullScreen(std::string("Settings_") + look.name, canvas);
    Transform* t = page->transform();
    set.settings = page->gameObject();
    // Nearly opaque: the run behind (popups, prompts) must not read through the options.
    ShellLook::Blocker(t, Rgba(look.dim.r, look.dim.g, look.dim.b, 0.9f));

    // drovik and pavrel frame the options on a plate; selmar and quinto float them on the dim.
    RectTransform* content = ShellLook::Anchored("Content", t, {0.5f, 0.5f}, {0, 0}, {600, 760});
    content->gameObject()->AddComponent<ui_kit::AnimationPopup>();
    if (look.settingsPlate)
        ui_kit::WidgetTemplate::Bar(content->transform(), "Plate", {0, 0}, {600, 760}, look.secondary);
    ui_kit::WidgetTemplate::Label(content->transform(), "Title", "SETTINGS", {0, 290}, {520, 110}, 72);

    // The screen's SettingsScript is added after its pages; the buttons find it when pressed.
    Ref<GameObject> owner(canvas->gameObject());
    struct Row {
        const char* name;
        const char* caption;
        UIIcon icon;
        SettingsScript::Option option;
    } rows[] = {{"SoundButton", "SOUND", UIIcon::Sound, SettingsScript::Option::Sound},
                {"HapticButton", "HAPTIC", UIIcon::Haptic, SettingsScript::Option::Haptic},
                {"PrivacyButton", "PRIVACY", UIIcon::Lock, SettingsScript::Option::PrivacyPolicy}};
    float y = 130.0f;
    for (const Row& row : rows) {
        ui_kit::ButtonTemplate::Settings s;
        s.name = row.name;
        s.size = look.settingsButton;
        s.color = row.option == SettingsScript::Option::PrivacyPolicy ? look.accent : UIColors::green;
        s.iconOn = true;
        s.icon = row.icon;
        s.text = row.caption;
        s.position = {0, y};
        int option = static_cast<int>(row.option);
        GameObject* b = ShellLook::Button(content->transform(), s, [owner, option] {
            if (GameObject* screen = owner.get())
                if (auto* settings = screen->GetComponent<SettingsScript>()) settings->ChangeOption(option);
        });
        if (row.option == SettingsScript::Option::Sound) set.soundButton = b->GetComponent<ui_kit::ButtonScript>();
        if (row.option == SettingsScript::Option::Haptic) set.hapticButton = b->GetComponent<ui_kit::ButtonScript>();
        y -= 150.0f;
    }

    ui_kit::ButtonTemplate::Settings back;
    back.name = "BackButton";
    back.size = UIButtonSize::Round;
    back.color = look.secondary;
    back.iconOn = true;
    back.icon = UIIcon::Back;
    back.position = {look.settingsBackX, -300};
    ShellLook::Button(content->transform(), back, [] {
        if (StaticObjects* screens = StaticObjects::scr.get()) screens->OpenMenu();
    });
}
}  // namespace

Canvas* SettingsScreen::Build() {
    Canvas* canvas = ShellLook::ScreenCanvas("SettingsCanvas", CanvasType::Settings, 40);
    SettingsScript::Version drovik, selmar, quinto, pavrel;
    for (const Variant& look : Variant::All())
        Page(canvas->transform(), look, *PickVariant(look.version, drovik, selmar, quinto, pavrel));
    // After the pages: when it is enabled it repaints their buttons, which must be built first.
    auto* settings = canvas->gameObject()->AddComponent<SettingsScript>();
    settings->drovik = drovik;
    settings->selmar = selmar;
    settings->quinto = quinto;
    settings->pavrel = pavrel;
    canvas->gameObject()->AddComponent<ScreenClearsPrompt>();
    return canvas;
}
