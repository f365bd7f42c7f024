#include "GameScreen.h"

#include "LoseReadout.h"
#include "PanelClearsPrompt.h"
#include "RunProgress.h"
#include "ShellLook.h"
#include "WinBestText.h"
#include "WinMultiplierText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "game/shell/GameScript.h"
#include "game/shell/Variants.h"
#include "game/ui_kit/AnimationPopup.h"
#include "game/ui_kit/ConfettiBurst.h"
#include "game/ui_kit/CountUpText.h"
#include "game/ui_kit/HudPiece.h"
#include "game/ui_kit/LevelBarScript.h"
#include "game/ui_kit/WidgetTemplate.h"
#include "game/ui_kit/WorldTextCover.h"

using engine::Canvas;
using engine::GameObject;
using engine::RectTransform;
using engine::Ref;
using engine::Rgba;
using engine::RoundedImage;
using engine::Text;
using engine::Transform;
using engine::Vec2;

using namespace StandardAssets;

namespace {
void Option(float t) {
    if (GameScript* game = GameScript::scr.get()) game->Option(t);
}

// The progress bar's place: centred this far below the top edge, in reference units, above the
// level caption, where only sky lies behind it (lower down, it would cover the road ahead).
constexpr float kProgressFromTop = 40.0f;
const Vec2 kProgressSize{360.0f, 20.0f};

GameObject* InGame(Transform* canvas, const Variant& look) {
    RectTransform* holder = ShellLook::FullScreen(std::string("Game_") + look.name, canvas);
    ui_kit::ButtonTemplate::Settings restart;
    restart.name = "RestartButton";
    restart.size = UIButtonSize::Round;
    restart.color = look.secondary;
    restart.iconOn = true;
    restart.icon = UIIcon::Restart;
    // Opposite the menu's settings corner on the same side, well clear of the steering thumb.
    Vec2 corner{look.cornerButton.x, 1.0f};
    Vec2 inward{corner.x < 0.5f ? 80.0f : -80.0f, -80.0f};
    RectTransform* place = ShellLook::Anchored("Corner", holder->transform(), corner, inward, {100, 100});
    ui_kit::HudPiece::Tag(place->gameObject(), ui_kit::HudPiece::Role::TopBand);
    ShellLook::Button(place->transform(), restart, [] { Option(0.0f); });

    // The level's progress along the top edge, over the level caption: one
    // look per colour design, the kit's LevelBarScript showing the configured one.
    RectTransform* progress = ShellLook::Anchored("LevelProgress", holder->transform(), {0.5f, 1.0f},
                                                  {0, -kProgressFromTop}, {kProgressSize.x, kProgressSize.y});
    ui_kit::HudPiece::Tag(progress->gameObject(), ui_kit::HudPiece::Role::TopBand);
    auto* designs = progress->gameObject()->AddComponent<ui_kit::LevelBarScript>();
    auto* run = progress->gameObject()->AddComponent<RunProgress>();
    const struct {
        const char* name;
        UIColors color;
        Ref<GameObject>* slot;
    } looks[] = {{"Mono", UIColors::grey, &designs->mono},
                 {"Inner", look.accent, &designs->inner},
                 {"Outer", UIColors::gold, &designs->outer}};
    for (const auto& l : looks) {
        auto parts = ui_kit::WidgetTemplate::FillBar(progress->transform(), std::string("Progress") + l.name, {0, 0},
                                                     kProgressSize, l.color, "");
        *l.slot = parts.root;
        run->fills.push_back(parts.fill);
    }
    return holder->gameObject();
}

// One end panel; `button` receives the panel's button.
GameObject* Panel(Transform* canvas, const Variant& look, bool win, GameObject** button) {
    RectTransform* panel = ShellLook::FullScreen(std::string(win ? "Win_" : "Lose_") + look.name, canvas);
    Transform* t = panel->transform();
    ShellLook::Blocker(t, look.dim);
    panel->gameObject()->AddComponent<PanelClearsPrompt>();

    RectTransform* content = ShellLook::FullScreen("Content", t);
    // The whole panel pops in: plate, outcome bar, readout and button together.
    content->gameObject()->AddComponent<ui_kit::AnimationPopup>();
    const float barY = look.panelBarY;
    const float buttonY = look.panelButtonY;
    // A plate under the panel's parts, so they read over whatever the world shows behind.
    float top = barY + 130.0f, bottom = buttonY - 110.0f;
    RectTransform* plateRect = ShellLook::Anchored("Plate", content->transform(), {0.5f, 0.5f},
                                                   {0, 0.5f * (top + bottom)}, {660, top - bottom});
    auto* plate = plateRect->gameObject()->AddComponent<RoundedImage>();
    // Near opaque: nothing of the world behind reads through the words.
    plate->color = Rgba(0.04f, 0.05f, 0.11f, 0.97f);
    plate->SetRadius(44.0f);
    plate->raycastTarget = false;
    ui_kit::HudPiece::Tag(plateRect->gameObject(), ui_kit::HudPiece::Role::Panel);
    // The world's numbers would read faintly through the plate.
    plateRect->gameObject()->AddComponent<ui_kit::WorldTextCover>();
    GameObject* levelBar = ui_kit::WidgetTemplate::LevelBar(content->transform(),
                                                            win ? EndOutcome::Win : EndOutcome::Lose, {0, barY}, 620);
    // The outcome in the kit's outlined face, like every other word of the game.
    if (levelBar)
        for (Text* t : levelBar->GetComponentsInChildren<Text>(true)) ui_kit::WidgetTemplate::Outlined(t);
    if (win) {
        // Confetti bursts from behind the readout as the panel pops in.
        RectTransform* burst =
            ShellLook::Anchored("Burst", content->transform(), {0.5f, 0.5f}, {0, barY - 190}, {10, 10});
        burst->gameObject()->AddComponent<ui_kit::ConfettiBurst>();
        // The landed platform's multiplier, big, between the outcome and the button, counted
        // up from 1.
        Text* readout = ui_kit::WidgetTemplate::Label(content->transform(), "Multiplier", "", {0, barY - 190},
                                                      {560, 150}, 120, UIShadow::ShadowEnabled);
        ui_kit::WidgetTemplate::Outlined(readout);
        readout->gameObject()->AddComponent<WinMultiplierText>()->text = readout;
        readout->gameObject()->AddComponent<ui_kit::CountUpText>()->text = readout;
        // The level's best landing, under it; where the button stands high, tucked in closer.
        const bool roomy = buttonY - barY <= -440.0f;
        Text* best =
            ui_kit::WidgetTemplate::Label(content->transform(), "Best", "", {0, roomy ? barY - 300 : barY - 268},
                                          {560, 50}, roomy ? 44 : 34, UIShadow::ShadowEnabled);
        best->gameObject()->AddComponent<WinBestText>()->text = best;
    } else {
        // How far the run got, in the kit's words, where the win panel shows its multiplier.
        Text* readout = ui_kit::WidgetTemplate::Label(content->transform(), "Reached", "", {0, barY - 190}, {600, 110},
                                                      64, UIShadow::ShadowEnabled);
        ui_kit::WidgetTemplate::Outlined(readout);
        readout->gameObject()->AddComponent<LoseReadout>()->text = readout;
    }

    ui_kit::ButtonTemplate::Settings s;
    s.name = win ? "NextButton" : "RetryButton";
    s.size = look.panelButton;
    s.color = win ? look.accent : look.secondary;
    s.vfx = look.vfx;
    s.iconOn = !win;
    s.icon = UIIcon::Restart;
    s.text = win ? "NEXT" : "RETRY";
    s.position = {0, buttonY};
    // One press per panel: the reload is on its way and a second tap must not queue another.
    s.oneTime = true;
    *button = ShellLook::Button(content->transform(), s, [] { Option(0.0f); });
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}
}  // namespace

Canvas* GameScreen::Build() {
    Canvas* canvas = ShellLook::ScreenCanvas("GameCanvas", CanvasType::Game, 20);
    auto* game = canvas->gameObject()->AddComponent<GameScript>();
    for (const Variant& look : Variant::All()) {
        GameScript::Version* set = PickVariant(look.version, game->drovik, game->selmar, game->quinto, game->pavrel);
        set->version = InGame(canvas->transform(), look);
        GameObject* button = nullptr;
        set->winPanel = Panel(canvas->transform(), look, true, &button);
        set->winButton = button;
        set->losePanel = Panel(canvas->transform(), look, false, &button);
        set->loseButton = button;
    }
    return canvas;
}
