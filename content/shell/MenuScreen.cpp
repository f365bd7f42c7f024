/*
 * Builds the menu canvas with one full-screen menu for each variant, every part hung from an
 * anchored holder so that it keeps its place on other screen shapes. The variant supplies sizes,
 * accent, hint height and button corner; the wording of title and hint comes from Config. The
 * finished menus are collected in a list and then assigned to MenuScript's slots. The settings
 * button reaches its target through StaticObjects when pressed, so building the menu does not
 * depend on that object.
 */
#include "MenuScreen.h"

#include "ShellLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "game/shell/Config.h"
#include "game/shell/MenuScript.h"
#include "game/shell/StartCondition.h"
#include "game/shell/StaticObjects.h"
#include "game/shell/Variants.h"
#include "game/ui_kit/AnimationPopup.h"
#include "game/ui_kit/GameTitleText.h"
#include "game/ui_kit/HudPiece.h"
#include "game/ui_kit/IconArt.h"
#include "game/ui_kit/WidgetTemplate.h"

using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::Vec2;

using namespace StandardAssets;

namespace {
GameObject* VariantMenu(Transform* canvas, const Variant& look) {
    RectTransform* menu = ShellLook::FullScreen(std::string("Menu_") + look.name, canvas);
    Transform* t = menu->transform();

    // Under the top band at a fixed distance from the top edge; the start view keeps the
    // first gates and portals below it.
    RectTransform* titleHolder = ShellLook::Anchored("Title", t, {0.5f, 1.0f}, {0, -330}, {640, 130});
    Text* title = ui_kit::WidgetTemplate::Label(titleHolder->transform(), "GameTitle", Config::Settings::gameTitle,
                                                {0, 0}, {640, 130}, look.menuTitleSize);
    title->gameObject()->AddComponent<ui_kit::GameTitleText>();
    ui_kit::WidgetTemplate::Outlined(title);
    ui_kit::HudPiece::Tag(titleHolder->gameObject(), ui_kit::HudPiece::Role::Title);
    titleHolder->gameObject()->AddComponent<ui_kit::AnimationPopup>();

    // The hint: a text for every variant, and for drovik a fingertip above it.
    RectTransform* hint = ShellLook::Anchored("StartCondition", t, {0.5f, look.hintAnchor}, {0, 0}, {560, 200});
    // The text is centred 40 units below the hint's middle and the fingertip 50 above it. With
    // heights of 80 and 90 that leaves 5 units between them.
    Text* hintText = ui_kit::WidgetTemplate::Label(hint->transform(), "HintText", Config::GameSettings::startCondition,
                                                   {0, -40}, {560, 80}, 54);
    ui_kit::WidgetTemplate::Outlined(hintText);
    ui_kit::HudPiece::Tag(hintText->gameObject(), ui_kit::HudPiece::Role::Hint);
    RectTransform* finger = ShellLook::Anchored("HintImage", hint->transform(), {0.5f, 0.5f}, {0, 50}, {90, 90});
    auto* fingertip = finger->gameObject()->AddComponent<Image>();
    fingertip->sprite = ui_kit::IconArt::Hand();
    // The image would otherwise catch the tap itself, right where the hint invites the player to
    // touch.
    fingertip->raycastTarget = false;
    ui_kit::HudPiece::Tag(finger->gameObject(), ui_kit::HudPiece::Role::Hint);
    // StartCondition sits on the holder of both parts and gets them by reference, so the text and
    // the fingertip can be treated separately.
    auto* condition = hint->gameObject()->AddComponent<StartCondition>();
    condition->text = hintText;
    condition->image = fingertip;

    ui_kit::ButtonTemplate::Settings gear;
    gear.name = "SettingsButton";
    gear.size = UIButtonSize::Round;
    gear.color = look.accent;
    gear.iconOn = true;
    gear.icon = UIIcon::Settings;
    // Each axis moves away from its own edge, so the button stays on screen in any corner: {0, 1}
    // gives {80, -80}, and {1, 0} gives {-80, 80}.
    Vec2 inward{look.cornerButton.x < 0.5f ? 80.0f : -80.0f, look.cornerButton.y < 0.5f ? 80.0f : -80.0f};
    RectTransform* corner = ShellLook::Anchored("Corner", t, look.cornerButton, inward, {100, 100});
    ui_kit::HudPiece::Tag(corner->gameObject(), ui_kit::HudPiece::Role::TopBand);
    ShellLook::Button(corner->transform(), gear, [] {
        // Looked up at each press rather than captured, so no pointer can go stale; with no
        // StaticObjects present the press does nothing.
        if (StaticObjects* screens = StaticObjects::scr.get()) screens->OpenSettings();
    });
    return menu->gameObject();
}
}  // namespace

Canvas* MenuScreen::Build() {
    Canvas* canvas = ShellLook::ScreenCanvas("MenuCanvas", CanvasType::Menu, 30);
    std::vector<GameObject*> menus;
    for (const Variant& look : Variant::All()) menus.push_back(VariantMenu(canvas->transform(), look));
    // The switch goes on after its objects exist: it picks the variant as soon as it is enabled.
    auto* menu = canvas->gameObject()->AddComponent<MenuScript>();
    // Writes through the slot address that PickVariant returns. The menus were stored in the order
    // of Variant::All() and are fetched by Index(), so a change to one order needs the same change
    // to the other.
    for (const Variant& look : Variant::All())
        *PickVariant(look.version, menu->drovik, menu->selmar, menu->quinto, menu->pavrel) = menus[look.Index()];
    return canvas;
}
