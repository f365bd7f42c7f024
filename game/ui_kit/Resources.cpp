/*
 * Turns the design settings and the current variant into colours, corner radii, icon sprites, a
 * font and shadows. A colour request passes through three layers that write into one shared array:
 * a full base row, the variant's changes, then the outline setting. Create makes the instance,
 * publishes it in scr and loads its fonts and icons; GetFont depends on that instance, while the
 * colour and shadow functions work without one. Settings are read at each call, so a change
 * reaches later requests but not colours already handed out and copied.
 */
#include "Resources.h"

#include "FontList.h"
#include "IconArt.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/ui/Font.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "game/shell/Config.h"
#include "game/shell/SettingsFile.h"
#include "game/shell/Variants.h"

using engine::Application;
using engine::Font;
using engine::GameObject;
using engine::Outline;
using engine::Rgba;
using engine::Shadow;
using engine::Sprite;
using engine::Transform;

namespace ui_kit {

using namespace StandardAssets;

namespace {
// Hue in degrees, saturation and value in percent: how the palette was designed.
Rgba Hsv(float h, float s, float v) { return Rgba::HSVToRGB(h / 360.0f, s / 100.0f, v / 100.0f); }

constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Every path writes all six entries. The later layers rely on this: they change only some entries,
// and anything not refilled here would still hold the colour of the previous request.
void FillBase(Resources::ColorSet& c, UIColors color, bool darkRow) {
    switch (color) {
        case UIColors::gold:
            c = {Hsv(22, 100, 100), Hsv(30, 100, 100), Hsv(38, 100, 100),
                 Hsv(30, 100, 100), Hsv(46, 25, 100),  Hsv(54, 100, 100)};
            return;
        case UIColors::green:
            c = {Hsv(150, 100, 62.5f), Hsv(135, 100, 75), Hsv(100, 100, 100),
                 Hsv(135, 100, 75),    Hsv(80, 100, 100), Hsv(70, 100, 100)};
            return;
        case UIColors::red:
            c = {Hsv(340, 100, 75),    Hsv(345, 100, 87.5f), Hsv(0, 75, 100),
                 Hsv(345, 100, 87.5f), Hsv(345, 100, 100),   Hsv(10, 100, 100)};
            return;
        case UIColors::purple:
            c = {Hsv(280, 100, 100), Hsv(290, 100, 100), Hsv(300, 100, 100),
                 Hsv(290, 100, 100), Hsv(345, 100, 100), Hsv(345, 100, 100)};
            return;
        case UIColors::orange:
            c = {Hsv(10, 100, 100), Hsv(20, 100, 100), Hsv(25, 100, 100),
                 Hsv(20, 100, 100), Hsv(35, 100, 100), Hsv(35, 100, 100)};
            return;
        case UIColors::pink:
            // The plates are black; the glow rises to a hot pink so the name still shows when it pulses.
            c = {kBlack, kBlack, kBlack, kBlack, kBlack, Hsv(330, 75, 100)};
            return;
        case UIColors::grey:
            c = {Hsv(0, 0, 50), Hsv(0, 0, 62.5f), Hsv(0, 0, 75), Hsv(0, 0, 62.5f), kWhite, kWhite};
            return;
        case UIColors::dark:
            if (darkRow) {
                // Entries 0 and 1 step the navy front down in value, as the other rows darken
                // from front to back; quinto replaces them with its own plates anyway.
                c = {
                    Hsv(215, 92.5f, 17.5f), Hsv(215, 92.5f, 25), Hsv(215, 92.5f, 35), Hsv(0, 0, 62.5f), kWhite, kWhite};
                return;
            }
            // Without a row of its own, dark gets the blue set below, as do values the switch
            // doesn't know.
            break;
        case UIColors::blue:
        default:
            break;
    }
    c = {Hsv(218, 100, 100), Hsv(210, 100, 100), Hsv(202, 100, 100),
         Hsv(210, 100, 100), Hsv(190, 25, 100),  Hsv(170, 100, 100)};
}

// Adjusts the back and front entries, and for grey the background too; icon, gloss and glow keep
// their base values. Orange, pink and dark have no case here and keep the whole base row.
void ApplySelmar(Resources::ColorSet& c, UIColors color) {
    switch (color) {
        case UIColors::blue:
            c[1] = Hsv(207, 87, 75);
            c[2] = Hsv(203, 80, 95);
            break;
        case UIColors::gold:
            c[1] = Hsv(30, 87, 75);
            c[2] = Hsv(35, 80, 100);
            break;
        case UIColors::green:
            c[1] = Hsv(153, 100, 72);
            c[2] = Hsv(130, 80, 95);
            break;
        case UIColors::red:
            c[1] = Hsv(350, 87, 75);
            c[2] = Hsv(5, 75, 95);
            break;
        case UIColors::purple:
            c[1] = Hsv(285, 87, 75);
            c[2] = Hsv(295, 80, 95);
            break;
        case UIColors::grey:
            c[0] = Hsv(220, 25, 50);
            c[1] = Hsv(219, 25, 50);
            c[2] = Hsv(219, 12, 75);
            break;
        default:
            break;
    }
}

// The background and back turn pale for every colour, so the front carries the hue. Colours
// without a case, such as purple or orange, keep the base front between those pale plates.
void ApplyQuinto(Resources::ColorSet& c, UIColors color) {
    c[0] = Hsv(223, 10, 87.5f);
    c[1] = kWhite;
    switch (color) {
        case UIColors::blue:
            c[2] = Hsv(235, 75, 95);
            break;
        case UIColors::gold:
            c[2] = Hsv(15, 75, 95);
            break;
        case UIColors::green:
            c[2] = Hsv(150, 100, 82.5f);
            break;
        case UIColors::red:
            c[2] = Hsv(355, 75, 95);
            break;
        default:
            break;
    }
}

// Touches entry 0 only. Because it runs last, a named outline replaces whatever the base row or
// the variant put there, while colored and unknown values let that earlier background stand.
void ApplyOutline(Resources::ColorSet& c) {
    switch (Config::DesignSettings::uiOutline) {
        case UIDesignOutline::white:
            c[0] = kWhite;
            break;
        case UIDesignOutline::black:
            c[0] = kBlack;
            break;
        case UIDesignOutline::green:
            c[0] = Hsv(150, 100, 75);
            break;
        case UIDesignOutline::red:
            c[0] = Hsv(350, 100, 87.5f);
            break;
        case UIDesignOutline::blue:
            c[0] = Hsv(218, 100, 100);
            break;
        case UIDesignOutline::gold:
            c[0] = Hsv(35, 100, 100);
            break;
        case UIDesignOutline::custom:
            c[0] = Config::DesignSettings::customUIOutlineColor;
            break;
        case UIDesignOutline::bluegrey:
            c[0] = Hsv(220, 25, 37.5f);
            break;
        case UIDesignOutline::colored:
        default:
            break;
    }
}
}  // namespace

// The most recent caller wins: a second instance replaces the first one in scr.
void Resources::Init() { scr = this; }

// The layers must run in this order, since FillBase overwrites everything. For gold with the
// selmar palette and a white outline, entry 0 ends white, entry 1 goes from Hsv(30, 100, 100) to
// Hsv(30, 87, 75), entry 2 becomes Hsv(35, 80, 100), and entries 3 to 5 stay base gold.
const Resources::ColorSet& Resources::GetColors(UIColors color) {
    const Variant& v = Variant::Current();
    FillBase(colors, color, v.darkRow);
    switch (v.palette) {
        case VariantPalette::selmar:
            ApplySelmar(colors, color);
            break;
        case VariantPalette::quinto:
            ApplyQuinto(colors, color);
            break;
        case VariantPalette::base:
            break;
    }
    ApplyOutline(colors);
    return colors;
}

// Any alpha stored in transparentColor itself is ignored; only its red, green and blue are used.
Rgba Resources::GetTransparentImageColor() {
    const Rgba& t = Config::DesignSettings::transparentColor;
    return {t.r, t.g, t.b, Config::DesignSettings::transparentAlpha};
}

DataBlock Resources::GetShape(UIType uiType) const {
    if (uiType == UIType::Button) return GetShapeForButton();
    return DataBlock{};
}

DataBlock Resources::GetShapeForButton() const {
    DataBlock d;
    UIColorDesign design = Config::DesignSettings::uiColorDesign;
    bool inner = design == UIColorDesign::inner;
    // An unknown colour design returns the default block before the shape setting is looked at.
    if (!inner && design != UIColorDesign::mono && design != UIColorDesign::outer) return d;
    switch (Config::DesignSettings::uiShapeDesign) {
        case UIShapeDesign::round:
            d.a = d.b = d.c = d.d = 100.0f;
            break;
        case UIShapeDesign::rounded:
            // Radii never grow from a to d. The inner design steps down at b and again at d (37.5,
            // 32.5, 32.5, 27.5), while mono and outer hold b at the background's radius and step
            // down at c and d (37.5, 37.5, 30, 25). The edge shape follows the same pattern with
            // smaller numbers.
            d.a = 37.5f;
            d.b = inner ? 32.5f : 37.5f;
            d.c = inner ? 32.5f : 30.0f;
            d.d = inner ? 27.5f : 25.0f;
            break;
        case UIShapeDesign::edge:
            d.a = 20.0f;
            d.b = inner ? 15.0f : 20.0f;
            d.c = 15.0f;
            d.d = inner ? 10.0f : 12.5f;
            break;
        default:
            break;
    }
    return d;
}

std::shared_ptr<Sprite> Resources::GetIcon(UIIcon uiIcon) const {
    // Selmar is chosen up front, so it also serves a variant value that matches no case. The sets
    // hold null sprites until they are filled, which LoadShippedAssets does, so an icon requested
    // before that comes back null.
    const Icons* set = &selmar;
    switch (Variant::Current().icons) {
        case VariantIcons::drovik:
            set = &drovik;
            break;
        case VariantIcons::quinto:
            set = &quinto;
            break;
        case VariantIcons::selmar:
            break;
    }
    switch (uiIcon) {
        case UIIcon::Lock:
            return set->lock;
        case UIIcon::Shop:
            return set->shop;
        case UIIcon::Settings:
            return set->settings;
        case UIIcon::Sound:
            return set->sound;
        case UIIcon::Haptic:
            return set->haptic;
        case UIIcon::Back:
            return set->back;
        case UIIcon::Restart:
            return set->restart;
        case UIIcon::Alert:
            return set->alert;
        case UIIcon::x:
            return set->x;
        case UIIcon::Ad:
        default:
            return set->ad;
    }
}

std::shared_ptr<Font> Resources::GetFont() {
    Resources* r = scr.get();
    if (!r) return nullptr;
    int i = static_cast<int>(Config::DesignSettings::uiFont);
    // An index outside the array falls back to slot 0 instead of reading past the end: with five
    // slots, 5 becomes 0.
    if (i < 0 || i >= static_cast<int>(r->fonts.size())) i = 0;
    return r->fonts[static_cast<size_t>(i)];
}

// Does nothing in the editor or for a null object. Older drop shadows are switched off rather than
// removed, which leaves the one added below to decide what is seen.
void Resources::SetShadow(GameObject* obj, UIShadow uiShadow) {
    if (Application::isEditor || !obj) return;
    // Outlines are rims, not drop shadows: they stay on whatever shadow the design asks for.
    for (Shadow* s : obj->GetComponents<Shadow>())
        if (!dynamic_cast<Outline*>(s)) s->SetEnabled(false);
    Shadow* shadow = obj->AddComponent<Shadow>();
    // The global setting overrides the caller's wish. The new component then stays on the object,
    // disabled and without the configured colour and offset.
    if (!Config::DesignSettings::textShadow) {
        shadow->SetEnabled(false);
        return;
    }
    shadow->SetEnabled(uiShadow == UIShadow::ShadowEnabled);
    shadow->effectColor = Config::DesignSettings::Colors::shadowColor;
    shadow->effectDistance = Config::DesignSettings::shadowOffset;
}

void Resources::LoadShippedAssets() {
    // The override in assetsFolder comes first, then the shell's path, then the relative folder
    // "assets".
    std::string folder = assetsFolder.empty() ? SettingsFile::assetsPath : assetsFolder;
    if (folder.empty()) folder = "assets";
    fonts = FontList::Load(folder + "/fonts/fonts.list");
    // Each assignment copies ten shared pointers, not the sprites, so all Resources instances show
    // the same icons.
    drovik = IconArt::Set(IconArt::Style::Solid);
    selmar = IconArt::Set(IconArt::Style::Bold);
    quinto = IconArt::Set(IconArt::Style::Line);
}

Resources* Resources::Create(Transform* parent) {
    GameObject* go = GameObject::Create("UI Resources", parent);
    Resources* r = go->AddComponent<Resources>();
    // Inside a scene or template build Awake waits for the build's end, but the templates
    // made after this line already ask for fonts and icons.
    r->Init();
    // This comes after Init, so scr already points here while the fonts and icons load. If Awake
    // calls Init again later, it merely assigns the same instance once more.
    r->LoadShippedAssets();
    return r;
}

}  // namespace ui_kit
