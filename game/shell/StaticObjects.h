#pragma once
#include <initializer_list>

#include "StandardAssets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

using engine::Component;
using engine::Ref;

/// The screen switches of the game scene: each shows one screen (menu, game, settings, shop,
/// chest) with the level and coin overlays it goes with and hides the rest, on the screens that
/// CanvasChecker found. Shop and chest are optional. One per game scene; owned by its object.
class StaticObjects : public Component {
public:
    using CanvasType = StandardAssets::CanvasType;

    /// The live instance; set at creation.
    static inline Ref<StaticObjects> scr;

    /// Shows `screen` and the `overlays`, hides every other screen, setting them in CanvasType
    /// order (game, menu, settings, level, coins, shop, chest), so each screen's enable and
    /// disable callbacks always run in the same order. A missing required screen is a warning.
    void Show(CanvasType screen, std::initializer_list<CanvasType> overlays);

    void OpenSettings() { Show(CanvasType::Settings, {}); }
    void OpenMenu() { Show(CanvasType::Menu, {CanvasType::Level, CanvasType::Coins}); }
    void OpenGame() { Show(CanvasType::Game, {CanvasType::Level, CanvasType::Coins}); }
    void OpenShop() { Show(CanvasType::Shop, {CanvasType::Coins}); }
    void OpenChest() { Show(CanvasType::Chest, {CanvasType::Coins}); }

    void Awake() override;
};
