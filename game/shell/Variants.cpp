/*
 * Holds the variant table and the lookups over it. Find searches the rows by version, and For and
 * Current build on it, so they hand out references to the table's own records rather than copies.
 * Index turns such a record back into its row number, which PickVariant uses to choose among
 * per-variant slots. Row order is therefore part of the contract: moving a row without moving the
 * slots at each PickVariant call would pair a version with another variant's object.
 */
#include "Variants.h"

#include <array>

#include "Config.h"

using engine::Rgba;
using StandardAssets::UIButtonSize;
using StandardAssets::UIColors;
using StandardAssets::UIVFX;
using StandardAssets::Version;
using Sky = ui_kit::UIGradient::SkyColor;

namespace {
// drovik: warm and loud, big glossy buttons, the caption low and the bar at the bottom.
// selmar: cool blue, glowing medium buttons, everything centred.
// quinto: fresh green, small plain buttons, caption in the top left, the bar high.
// pavrel: night purple, glossy pink buttons, caption in the top right.
constexpr std::array<Variant, Variant::count> kVariants{{
    {.version = Version::drovik,
     .name = "drovik",
     .palette = VariantPalette::base,
     .darkRow = false,
     .icons = VariantIcons::drovik,
     .startHintImage = true,
     .settingsCaptions = true,
     .sky = Sky::orange,
     .gallerySky = Sky::orange,
     .accent = UIColors::gold,
     .secondary = UIColors::red,
     .panelButton = UIButtonSize::Large,
     .vfx = UIVFX::gloss,
     .dim = Rgba(0.22f, 0.08f, 0.02f, 0.72f),
     .captionAnchor = 0.86f,
     .loadBarAnchor = 0.12f,
     .captionSide = 0.5f,
     .captionSize = {360, 96},
     .cornerButton = {1.0f, 1.0f},
     .stagePointSize = 46.0f,
     .loadingTitleSize = 120,
     .menuTitleSize = 96,
     .loadingBarSize = {480, 48},
     .hintAnchor = 0.1f,
     .panelBarY = 260.0f,
     .panelButtonY = -300.0f,
     .settingsPlate = true,
     .settingsButton = UIButtonSize::Medium,
     .settingsBackX = 0.0f},
    {.version = Version::selmar,
     .name = "selmar",
     .palette = VariantPalette::selmar,
     .darkRow = false,
     .icons = VariantIcons::selmar,
     .startHintImage = false,
     .settingsCaptions = false,
     .sky = Sky::blue,
     .gallerySky = Sky::blue,
     .accent = UIColors::blue,
     .secondary = UIColors::orange,
     .panelButton = UIButtonSize::Medium,
     .vfx = UIVFX::glow,
     .dim = Rgba(0.02f, 0.06f, 0.18f, 0.66f),
     .captionAnchor = 0.9f,
     .loadBarAnchor = 0.3f,
     .captionSide = 0.5f,
     .captionSize = {280, 72},
     .cornerButton = {1.0f, 1.0f},
     .stagePointSize = 40.0f,
     .loadingTitleSize = 96,
     .menuTitleSize = 84,
     .loadingBarSize = {480, 48},
     .hintAnchor = 0.1f,
     .panelBarY = 180.0f,
     .panelButtonY = -300.0f,
     .settingsPlate = false,
     .settingsButton = UIButtonSize::Medium,
     .settingsBackX = 0.0f},
    {.version = Version::quinto,
     .name = "quinto",
     .palette = VariantPalette::quinto,
     .darkRow = true,
     .icons = VariantIcons::quinto,
     .startHintImage = false,
     .settingsCaptions = false,
     .sky = Sky::green,
     .gallerySky = Sky::purple,
     .accent = UIColors::green,
     .secondary = UIColors::purple,
     .panelButton = UIButtonSize::Small,
     .vfx = UIVFX::none,
     .dim = Rgba(0.02f, 0.14f, 0.06f, 0.62f),
     .captionAnchor = 0.92f,
     .loadBarAnchor = 0.62f,
     .captionSide = 0.27f,
     .captionSize = {280, 72},
     .cornerButton = {0.0f, 1.0f},
     .stagePointSize = 34.0f,
     .loadingTitleSize = 96,
     .menuTitleSize = 84,
     .loadingBarSize = {420, 34},
     .hintAnchor = 0.14f,
     .panelBarY = 180.0f,
     .panelButtonY = -160.0f,
     .settingsPlate = false,
     .settingsButton = UIButtonSize::Small,
     .settingsBackX = -230.0f},
    {.version = Version::pavrel,
     .name = "pavrel",
     .palette = VariantPalette::base,
     .darkRow = true,
     .icons = VariantIcons::selmar,
     .startHintImage = false,
     .settingsCaptions = false,
     .sky = Sky::space,
     .gallerySky = Sky::space,
     .accent = UIColors::pink,
     .secondary = UIColors::purple,
     .panelButton = UIButtonSize::Medium,
     .vfx = UIVFX::gloss,
     .dim = Rgba(0.06f, 0.02f, 0.12f, 0.78f),
     .captionAnchor = 0.9f,
     .loadBarAnchor = 0.2f,
     .captionSide = 0.73f,
     .captionSize = {280, 72},
     .cornerButton = {0.0f, 1.0f},
     .stagePointSize = 38.0f,
     .loadingTitleSize = 96,
     .menuTitleSize = 84,
     .loadingBarSize = {480, 48},
     .hintAnchor = 0.1f,
     .panelBarY = 180.0f,
     .panelButtonY = -300.0f,
     .settingsPlate = true,
     .settingsButton = UIButtonSize::Medium,
     .settingsBackX = 0.0f},
}};
}  // namespace

// The span views constant static storage, so it and the records in it can be kept for the life of
// the process. The array's length is Variant::count, which PickVariant also checks its slots
// against, so a fifth row needs count raised and a fifth slot at each call.
std::span<const Variant> Variant::All() { return kVariants; }

// Compares the version field instead of using the enum value as an index, so the lookup itself
// does not depend on row order. Callers use the null result to tell an unknown version from a
// known one; ShowConfiguredVariant, for example, then leaves the scene as it is.
const Variant* Variant::Find(Version version) {
    for (const Variant& v : kVariants)
        if (v.version == version) return &v;
    return nullptr;
}

const Variant& Variant::For(Version version) {
    const Variant* v = Find(version);
    // The fallback is dereferenced unchecked, so the selmar row must stay in the table.
    return v ? *v : *Find(Version::selmar);
}

// Looks the version up again on each call, so a changed configuration counts from the next call
// on.
const Variant& Variant::Current() { return For(Config::DesignSettings::version); }

// Pointer subtraction gives the row number: 2 for quinto's record, the third slot in PickVariant.
// It is only defined for a record inside kVariants, such as one from Find, For or All; calling it
// on a copied Variant is undefined.
std::size_t Variant::Index() const { return static_cast<std::size_t>(this - kVariants.data()); }
