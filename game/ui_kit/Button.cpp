/*
 * Turns a Button's settings into the look of objects that already exist: it creates nothing and
 * writes radii, colours, widths, positions, visibility and effect state through the stored
 * references. Init runs the steps in an order that matters, because SetSize fills the size record
 * d that the gloss reads, and also sets the front width that SetText measures. The plate lists
 * hold entries for several design alternatives, and all are updated before SetButtonDesign picks
 * the one to show. Live references are resolved on each use, so destroyed or unset entries are
 * passed over.
 */
#include "Button.h"

#include <cctype>

#include "ButtonChild.h"
#include "ButtonScript.h"
#include "IconScript.h"
#include "Resources.h"
#include "TextScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "game/shell/Config.h"
#include "vfxGloss.h"
#include "vfxGlow.h"

using engine::GameObject;
using engine::Image;
using engine::Log;
using engine::RectTransform;
using engine::Ref;
using engine::Rgba;
using engine::RoundedImage;
using engine::Text;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace ui_kit {

using namespace StandardAssets;

namespace {
// Calls f on the live objects of a list; the helpers below rely on it for the null check and add
// their own check for the component they need.
template <class F>
void Each(const std::vector<Ref<GameObject>>& list, F&& f) {
    for (const auto& r : list)
        if (GameObject* go = r.get()) f(go);
}

void Round(const std::vector<Ref<GameObject>>& list, float radius) {
    Each(list, [radius](GameObject* go) {
        if (auto* ri = go->GetComponent<RoundedImage>()) ri->SetRadius(radius);
    });
}

void Paint(const std::vector<Ref<GameObject>>& list, Rgba color) {
    Each(list, [color](GameObject* go) {
        if (auto* img = go->GetComponent<Image>()) img->color = color;
    });
}

void Width(const std::vector<Ref<GameObject>>& list, float width) {
    Each(list, [width](GameObject* go) {
        if (auto* rt = go->GetComponent<RectTransform>())
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    });
}

void Show(const std::vector<Ref<GameObject>>& list, bool active) {
    Each(list, [active](GameObject* go) { go->SetActive(active); });
}
}  // namespace

void Button::Init(ButtonScript* owner) {
    buttonScript = owner;
    Init();
}

void Button::Init() {
    // The owner supplies the transform that everything hangs from, so without it nothing at all is
    // changed.
    ButtonScript* owner = buttonScript.get();
    if (!owner) {
        Log::Warning("Button: built without its ButtonScript, skipped");
        return;
    }
    buttonTransform = owner->transform();
    // The first child of the root is taken as the scaling object. If the root has no children this
    // stays null, and SetButtonDesign and SetScaling then do nothing.
    scalingTransform = owner->transform()->childCount() > 0 ? owner->transform()->GetChild(0) : nullptr;
    // Without Resources the plates keep the radii they already have, while the rest of the build
    // goes on.
    if (Resources* r = Resources::scr.get()) SetCorners(r->GetShape(UIType::Button));
    SetColors();
    SetIcon();
    AdjustText();
    SetSize();
    // Must follow SetSize, since SetGloss takes its start position from d.e.
    SetVFX(true);
    SetDesign();
    SetButtonDesign();
    // Must follow AdjustText, which puts the stored text in capitals, and SetSize, which sets the
    // front width the caption is fitted to.
    SetText(text);
    SetScaling();
}

void Button::SetCorners(const DataBlock& shape) {
    Round(background, shape.a);
    Round(back, shape.b);
    Round(front, shape.c);
    Round(icon, shape.d);
}

void Button::SetColors() {
    // Copy out at once: the set is shared and the next GetColors anywhere overwrites it.
    const Resources::ColorSet c = Resources::GetColors(uiColor);
    Paint(background, c[0]);
    Paint(back, c[1]);
    Paint(front, c[2]);
    Paint(icon, c[3]);
}

void Button::SetIcon() {
    Show(icon, iconOn);
    Each(icons, [this](GameObject* go) {
        if (auto* s = go->GetComponent<IconScript>()) {
            s->uiShadow = UIShadow::None;
            s->Init(uiIcon, false);
        }
    });
}

void Button::AdjustText() {
    // Changes the stored text itself, byte by byte. The cast to unsigned char is needed because
    // toupper is undefined for negative values, which a plain char can hold. A caption handed
    // straight to SetText skips this step and keeps its case.
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (Text* t = buttonText.get())
        if (auto* ts = t->gameObject()->GetComponent<TextScript>()) ts->textShadow = UIShadow::None;
}

void Button::SetSize() {
    const float s = Config::DesignSettings::sideScaling;
    d = DataBlock{};
    switch (uiButtonSize) {
        case UIButtonSize::XSmall:
            d = {s + 220, s + 205, s + 205, -0.5f * s - 65, s + 155, 0};
            break;
        case UIButtonSize::Small:
            d = {s + 270, s + 255, s + 255, -0.5f * s - 90, s + 180, 0};
            break;
        case UIButtonSize::Medium:
            d = {s + 320, s + 305, s + 305, -0.5f * s - 115, s + 205, 0};
            break;
        case UIButtonSize::Large:
            d = {s + 370, s + 355, s + 355, -0.5f * s - 140, s + 230, 0};
            break;
        // The plates have fixed widths here, independent of sideScaling, and the icon sits in the
        // centre.
        case UIButtonSize::Round:
            d = {90, 75, 75, 0, s + 50, 0};
            break;
        // Same widths as XSmall, but with the icon centred because no caption is shown beside it.
        case UIButtonSize::SmallIcon:
            d = {s + 220, s + 205, s + 205, 0, s + 155, 0};
            break;
    }
    // The outer design shows the back plate as a rim around the front.
    if (Config::DesignSettings::uiColorDesign == UIColorDesign::outer) d.b += 15.0f;
    Width(background, d.a);
    Width(back, d.b);
    Width(front, d.c);
    Each(icon, [this](GameObject* go) {
        Vec3 p = go->transform()->localPosition();
        // Just x comes from the size record; the height set by the template is kept.
        go->transform()->SetLocalPosition({d.d, p.y, 0.0f});
    });
}

// Passing true applies the chosen effect and false leaves both off. Both are switched off first,
// so a rebuild with a different uiVFX does not leave the earlier effect on.
void Button::SetVFX(bool empty) {
    SetGloss(false);
    SetGlow(false);
    if (!empty) return;
    if (uiVFX == UIVFX::glow)
        SetGlow(true);
    else if (uiVFX == UIVFX::gloss)
        SetGloss(true);
}

void Button::SetGloss(bool activate) {
    for (const auto& r : vfxGloss) {
        ui_kit::vfxGloss* g = r.get();
        if (!g) continue;
        g->gameObject()->SetActive(activate);
        // The position is written in both the on and off cases, so a streak that is enabled later
        // already stands at the start for the current size.
        float y = g->transform()->localPosition().y;
        g->SetStart(d.e);
        g->transform()->SetLocalPosition({d.e, y, 0.0f});
        g->startAnimate = true;
    }
}

void Button::SetGlow(bool activate) {
    if (vfxGlow.empty()) return;
    const Resources::ColorSet& c = Resources::GetColors(uiColor);
    // Copied by value before the loop, because c refers to the shared colour set.
    const Rgba from = c[2], to = c[5];
    for (const auto& r : vfxGlow) {
        ui_kit::vfxGlow* g = r.get();
        if (!g) continue;
        g->SetEnabled(activate);
        g->startColor = from;
        g->endColor = to;
        g->startAnimate = true;
    }
}

void Button::SetDesign() {
    CheckButtonBackground();
    CheckTrasparent();
    CheckIconBack();
}

void Button::CheckButtonBackground() { Show(background, Config::DesignSettings::buttonBackground); }

// Applies or undoes transparency, so it has to write both cases: a button that stops being
// transparent gets its plates shown again and its front repainted by SetColors. Effects are set
// once more at the end, which turns them off for a transparent button.
void Button::CheckTrasparent() {
    Show(background, !transparentButton && Config::DesignSettings::buttonBackground);
    Show(back, !transparentButton);
    if (transparentButton)
        Paint(front, Resources::GetTransparentImageColor());
    else
        SetColors();
    SetVFX(!transparentButton);
}

void Button::CheckIconBack() {
    Each(icon, [this](GameObject* go) {
        // Disables the image and not its object, so an icon sprite placed under it can still show.
        if (auto* img = go->GetComponent<Image>()) img->SetEnabled(iconBack);
    });
}

// Children without a ButtonChild marker, such as the icon and caption, are left as they are.
void Button::SetButtonDesign() {
    Transform* scaling = scalingTransform.get();
    if (!scaling) return;
    for (Transform* child : scaling->children())
        if (auto* marker = child->gameObject()->GetComponent<ButtonChild>())
            child->gameObject()->SetActive(marker->uiColorDesign == Config::DesignSettings::uiColorDesign);
}

void Button::SetText(const std::string& caption) {
    Text* t = buttonText.get();
    if (!t) return;
    GameObject* go = t->gameObject();
    // These two sizes show no caption, so the object is hidden and its old string and layout stay
    // untouched.
    if (uiButtonSize == UIButtonSize::Round || uiButtonSize == UIButtonSize::SmallIcon) {
        go->SetActive(false);
        return;
    }
    go->SetActive(true);
    t->text = caption;
    Vec2 size{0.0f, 0.0f};
    // The first live front is enough, since SetSize gave the same width to all of them.
    for (const auto& r : front)
        if (GameObject* f = r.get()) {
            if (auto* rt = f->GetComponent<RectTransform>()) size = rt->size();
            break;
        }
    auto* rt = go->GetComponent<RectTransform>();
    // With a front 405 wide, the caption becomes 310 wide and is centred at 32.5, half the icon's
    // 65. It then starts 80 from the left edge and ends 15 from the right. Without an icon it is
    // 375 wide and centred, with 15 on both sides.
    if (iconOn) {
        // 30 of margin and 65 for the icon on the left.
        go->transform()->SetLocalPosition({32.5f, 0.0f, 0.0f});
        if (rt) rt->SetSize({size.x - 95.0f, size.y});
    } else {
        go->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        if (rt) rt->SetSize({size.x - 30.0f, size.y});
    }
}

void Button::SetScaling() {
    if (Transform* scaling = scalingTransform.get()) {
        // The scale is assigned and not multiplied in, so repeated builds do not add up.
        float k = Config::DesignSettings::buttonScaling;
        scaling->SetLocalScale({k, k, k});
    }
}

}  // namespace ui_kit
