/*
 * Hangs a holder from the top right corner and centres a gold plate and the coin label in it. The
 * label is written from Values::money as the screen is built. The CoinBar goes on the holder last,
 * when the plate and label already exist beneath it.
 */
#include "CoinScreen.h"

#include <string>

#include "ShellLook.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "game/shell/Values.h"
#include "game/ui_kit/CoinBar.h"
#include "game/ui_kit/WidgetTemplate.h"

using engine::Canvas;
using engine::RectTransform;

Canvas* CoinScreen::Build() {
    Canvas* canvas = ShellLook::ScreenCanvas("CoinsCanvas", StandardAssets::CanvasType::Coins, 15);
    RectTransform* holder = ShellLook::Anchored("CoinBar", canvas->transform(), {1, 1}, {-130, -150}, {200, 64});
    ui_kit::WidgetTemplate::Bar(holder->transform(), "Plate", {0, 0}, {200, 64}, StandardAssets::UIColors::gold)
        ->raycastTarget = false;
    ui_kit::WidgetTemplate::Label(holder->transform(), "Coins", std::to_string(Values::money), {0, 0}, {170, 54}, 38);
    holder->gameObject()->AddComponent<ui_kit::CoinBar>();
    return canvas;
}
