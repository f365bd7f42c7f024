#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The screen switches of the game scene: each shows one screen (menu, game, settings, shop,
/// chest) with the level and coin overlays it goes with and hides the rest, on the screens that
/// CanvasChecker found. Shop and chest are optional. One per game scene; owned by its object.
class StaticObjects : public Component {
public:
    /// The live instance; set at creation.
    static inline Ref<StaticObjects> scr;

    void OpenSettings();
    void OpenMenu();
    void OpenGame();
    void OpenShop();
    void OpenChest();

    void Awake() override;

private:
    /// Sets the screens in the order game, menu, settings, level, coins, shop, chest.
    void Switch(const char* operation, bool game, bool menu, bool settings, bool level, bool coins, bool shop,
                bool chest);
};
