#pragma once
// The four publisher variants as data: one record per variant holding everything that differs
// between them, the kit's palette and icon set, the shell's switches and the screens' look and
// layout. The kit, the shell's scripts, the screen builders and the gallery read the record of
// the variant in force instead of asking which variant it is. A new variant is one more row in
// Variants.cpp, plus its scene objects (each per-variant switch holds one object per row).
#include <cstddef>
#include <span>

#include "StandardAssets.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "game/ui_kit/UIGradient.h"

/// Which of the kit's colour tables replace entries of the base table.
enum class VariantPalette { base, selmar, quinto };
/// Which of the kit's three icon sets the variant draws with.
enum class VariantIcons { drovik, selmar, quinto };

struct Variant {
    StandardAssets::Version version;
    /// The variant's name: object names, the gallery's title and its --variant choice.
    const char* name;

    // The kit.
    VariantPalette palette;
    /// Whether `dark` has a row of its own; without one it reads as the base `blue`.
    bool darkRow;
    VariantIcons icons;

    // The shell's scripts.
    /// The start hint shows its fingertip image as well as its text.
    bool startHintImage;
    /// The settings page writes "ON"/"OFF" on its sound and haptic buttons.
    bool settingsCaptions;

    // The screens.
    ui_kit::UIGradient::SkyColor sky;
    /// The kit gallery's page sky.
    ui_kit::UIGradient::SkyColor gallerySky;
    /// The main call to action (next, settings) and the second one (retry, privacy).
    StandardAssets::UIColors accent, secondary;
    StandardAssets::UIButtonSize panelButton;
    StandardAssets::UIVFX vfx;
    /// The dim behind the end panels and the settings page.
    engine::Rgba dim;
    /// Vertical anchor (0 bottom .. 1 top) of the level caption and of the loading bar.
    float captionAnchor, loadBarAnchor;
    /// Horizontal anchor of the caption: 0.5 centred, lower to the left, higher to the right.
    float captionSide;
    /// The level caption's plate, in reference units.
    engine::Vec2 captionSize;
    /// The corner the round menu and game buttons sit in (anchor, 0..1 each).
    engine::Vec2 cornerButton;
    /// Side of a stage point in reference units.
    float stagePointSize;
    /// Font sizes of the game title on the loading screen and on the menu.
    int loadingTitleSize, menuTitleSize;
    engine::Vec2 loadingBarSize;
    /// Vertical anchor of the menu's start hint.
    float hintAnchor;
    /// Heights (reference units from the centre) of an end panel's outcome bar and button.
    float panelBarY, panelButtonY;
    /// The settings page: options framed on a plate, their button size, the back button's x.
    bool settingsPlate;
    StandardAssets::UIButtonSize settingsButton;
    float settingsBackX;

    /// Every variant, one row each, in the order the per-variant slots are written.
    static std::span<const Variant> All();
    static constexpr std::size_t count = 4;
    /// The record of `version`; null for a value outside the table.
    static const Variant* Find(StandardAssets::Version version);
    /// The record of `version`, or the default variant's (selmar) for a value outside the table.
    static const Variant& For(StandardAssets::Version version);
    /// The record of the variant in force (Config::DesignSettings::version).
    static const Variant& Current();
    /// The row's position in All().
    std::size_t Index() const;
};

/// The slot of `version` among one slot per variant, written in the table's order (drovik,
/// selmar, quinto, pavrel); null for a value outside the table.
template <class T, class... More>
T* PickVariant(StandardAssets::Version version, T& first, More&... more) {
    static_assert(1 + sizeof...(More) == Variant::count, "one slot per variant, in the table's order");
    T* slots[] = {&first, &more...};
    const Variant* v = Variant::Find(version);
    return v ? slots[v->Index()] : nullptr;
}
