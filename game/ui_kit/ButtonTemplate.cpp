/*
 * Builds the object tree of a themed button and hands it to a ButtonScript. Create wraps Build in
 * a prefab whose builder fills the root: click handling, a scaling object with three design
 * alternatives, then the icon and caption. References to these parts are gathered in a local
 * Button, which is moved into the script at the end. Heights are decided here, whereas widths,
 * colours and positions that depend on settings are written later by Button::Init, so many sizes
 * below are just starting values.
 */
#include "ButtonTemplate.h"

#include <algorithm>

#include "ButtonChild.h"
#include "ButtonClick.h"
#include "ButtonScript.h"
#include "IconScript.h"
#include "TextScript.h"
#include "WidgetTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "vfxGloss.h"
#include "vfxGlow.h"

using engine::GameObject;
using engine::Image;
using engine::Instantiate;
using engine::Prefab;
using engine::RectMask2D;
using engine::RectTransform;
using engine::Rgba;
using engine::RoundedImage;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::UI;
using engine::Vec2;

namespace ui_kit {

using namespace StandardAssets;

namespace {
constexpr float kOutline = 15.0f;  // background margin around the plates (7.5 a side)

// Height of the front plate; the lip of the back shows below it.
float PlateHeight(UIButtonSize size) {
    switch (size) {
        case UIButtonSize::XSmall:
            return 80.0f;
        case UIButtonSize::Small:
            return 90.0f;
        case UIButtonSize::Medium:
            return 100.0f;
        case UIButtonSize::Large:
            return 110.0f;
        case UIButtonSize::Round:
            return 75.0f;
        case UIButtonSize::SmallIcon:
            return 80.0f;
    }
    // Reached only by a value that matches none of the cases.
    return 100.0f;
}
float Lip(UIButtonSize size) { return size == UIButtonSize::Round ? 5.0f : 6.0f; }

RectTransform* Rect(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
    return UI::CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

RoundedImage* Plate(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
    RectTransform* rt = Rect(name, parent, pos, size);
    return rt->gameObject()->AddComponent<RoundedImage>();
}

struct PlateSet {
    GameObject* background;
    GameObject* back;
    GameObject* front;
    vfxGloss* gloss;
    vfxGlow* glow;
};

// One colour-design alternative: the three plates, a glow on the front and a gloss streak
// clipped to it. Widths are set by the builder; heights and offsets give each design its look.
PlateSet Alternative(Transform* scaling, UIColorDesign design, float width, float ph, float lip) {
    // Indexed by the enum's value, so the names must stay in the order of UIColorDesign.
    const char* names[3] = {"Mono", "Inner", "Outer"};
    RectTransform* holder = Rect(names[static_cast<int>(design)], scaling, {0, 0}, {width, ph + kOutline + lip});
    // The marker lets Button::SetButtonDesign find this alternative, which works only while the
    // holder is a direct child of the scaling object.
    holder->gameObject()->AddComponent<ButtonChild>()->uiColorDesign = design;
    Transform* t = holder->transform();
    PlateSet s{};
    switch (design) {
        case UIColorDesign::mono:
            // A flat plate: back and front coincide inside the outline.
            s.background = Plate("Background", t, {0, 0}, {width, ph + kOutline})->gameObject();
            s.back = Plate("Back", t, {0, 0}, {width, ph})->gameObject();
            break;
        case UIColorDesign::inner:
            // The back shows as a darker lip under the front.
            s.background = Plate("Background", t, {0, -lip * 0.5f}, {width, ph + lip + kOutline})->gameObject();
            // Same height as the front but moved down by the lip. For a plate height of 100 and a
            // lip of 6, the front spans -50 to 50 and the back -56 to 44, so 6 units show below.
            s.back = Plate("Back", t, {0, -lip}, {width, ph})->gameObject();
            break;
        case UIColorDesign::outer:
            // The back is a rim around the front (the builder makes it 15 wider), deeper below.
            s.background = Plate("Background", t, {0, -lip * 0.5f}, {width, ph + lip + 2 * kOutline})->gameObject();
            // For a plate height of 100 and a lip of 6, this is 121 high and centred at -3, so it
            // reaches 7.5 above the front and 13.5 below it.
            s.back = Plate("Back", t, {0, -lip * 0.5f}, {width, ph + lip + kOutline})->gameObject();
            break;
    }
    RoundedImage* front = Plate("Front", t, {0, 0}, {width, ph});
    s.front = front->gameObject();
    s.glow = s.front->AddComponent<vfxGlow>();
    // The streak is clipped to the straight middle of the front, where the rounded ends cannot
    // let it show outside the plate; the clip follows the front's width.
    RectTransform* clip = UI::CreateRect("GlossClip", front->transform());
    clip->SetAnchors({0, 0}, {1, 1});
    // Insets each end by half the plate height, the radius of a fully round end. A front 405 wide
    // and 100 high leaves a clip 305 wide.
    clip->SetOffsetMin({ph * 0.5f, 0});
    clip->SetOffsetMax({-ph * 0.5f, 0});
    clip->gameObject()->AddComponent<RectMask2D>();
    // Made 1.8 times the plate height so that, once tilted by 20 degrees, its slanted ends still
    // lie outside the clip and the streak crosses the whole plate.
    RectTransform* streak = Rect("Gloss", clip->transform(), {0, 0}, {34.0f, ph * 1.8f});
    streak->transform()->SetLocalEulerAngles({0, 0, -20.0f});
    auto* streakImage = streak->gameObject()->AddComponent<Image>();
    streakImage->color = Rgba(1, 1, 1, 0.35f);
    // Keeps the streak from taking pointer events meant for the button.
    streakImage->raycastTarget = false;
    s.gloss = streak->gameObject()->AddComponent<vfxGloss>();
    // Starts hidden; Button::SetGloss activates it if the gloss effect is chosen.
    streak->gameObject()->SetActive(false);
    return s;
}
}  // namespace

// The total height Build uses when no height is given: Medium is 100 + 6 + 15 = 121.
float ButtonTemplate::StandardHeight(UIButtonSize size) { return PlateHeight(size) + Lip(size) + kOutline; }

GameObject* ButtonTemplate::Create(Transform* parent, const Settings& settings) {
    // The settings are captured by value, so the builder does not depend on the caller's object.
    // Filling the root inside the builder matters because ButtonScript builds the button in Awake
    // and needs its record by then.
    Prefab prefab{settings.name, [settings](GameObject& root) { Build(root, settings); }};
    return Instantiate(&prefab, parent);
}

void ButtonTemplate::Build(GameObject& root, const Settings& st) {
    const float lip = Lip(st.size);
    // A given height is the total, so lip and outline come off first: 150 for Medium leaves a
    // plate of 129. The plate never goes below 20, so a requested 30 ends up 41 high in all. Zero
    // or a negative height selects the standard one.
    const float ph = st.height > 0.0f ? std::max(20.0f, st.height - lip - kOutline) : PlateHeight(st.size);
    const float outerH = ph + lip + kOutline;
    // Starting widths for the plates; Button::SetSize replaces them from its size record.
    const float width = st.size == UIButtonSize::Round ? 90.0f : 320.0f;

    RectTransform* rootRect = RectTransform::Require(&root);
    rootRect->SetSizeDelta({width, outerH});
    rootRect->SetAnchoredPosition(st.position);
    auto* click = root.AddComponent<ButtonClick>();
    click->oneTime = st.oneTime;

    // Must be the first child created under the root, because Button::Init takes child 0 as the
    // object to scale and to search for designs.
    RectTransform* scaling = Rect("Scaling", root.transform(), {0, 0}, {width, outerH});
    Button b;
    b.uiButtonSize = st.size;
    b.uiColor = st.color;
    b.uiVFX = st.vfx;
    b.iconOn = st.iconOn;
    b.uiIcon = st.icon;
    b.transparentButton = st.transparent;
    b.iconBack = st.iconBack;
    b.text = st.text;
    // All three designs are built into each button, so a change of the configured design needs
    // just another Init and no new objects.
    for (UIColorDesign design : {UIColorDesign::inner, UIColorDesign::mono, UIColorDesign::outer}) {
        PlateSet s = Alternative(scaling->transform(), design, width, ph, lip);
        b.background.push_back(s.background);
        b.back.push_back(s.back);
        b.front.push_back(s.front);
        b.vfxGloss.push_back(s.gloss);
        b.vfxGlow.push_back(s.glow);
    }

    // At most 60, and 15 less than the plate when that is smaller: a plate of 60 gives 45. The
    // sprite inside takes three quarters of it.
    const float iconBack = std::min(60.0f, ph - 15.0f);
    // Placed beside the design alternatives and not inside one, so a single icon serves all three.
    RoundedImage* iconPlate = Plate("IconBack", scaling->transform(), {0, 0}, {iconBack, iconBack});
    iconPlate->raycastTarget = false;
    RectTransform* iconRect = Rect("Icon", iconPlate->transform(), {0, 0}, {iconBack * 0.75f, iconBack * 0.75f});
    auto* iconImage = iconRect->gameObject()->AddComponent<Image>();
    iconImage->preserveAspect = true;
    iconImage->raycastTarget = false;
    auto* iconScript = iconRect->gameObject()->AddComponent<IconScript>();
    iconScript->uiIcon = st.icon;
    b.icon.push_back(iconPlate->gameObject());
    b.icons.push_back(iconRect->gameObject());

    // A first size only; Button::SetText refits the caption to the front's width.
    RectTransform* captionRect = Rect("Text", scaling->transform(), {0, 0}, {width - 30.0f, ph});
    auto* caption = captionRect->gameObject()->AddComponent<Text>();
    caption->alignment = TextAnchor::MiddleCenter;
    caption->bestFit = true;
    // The cast drops the fraction, so a plate of 90 gives 37 and not 37.8.
    caption->maxFontSize = static_cast<int>(ph * 0.42f);
    caption->minFontSize = 14;
    caption->fontSize = caption->maxFontSize;
    caption->horizontalOverflow = Text::HorizontalWrap::Overflow;
    caption->raycastTarget = false;
    // White on the kit's brighter fronts (cyan, green) needs a rim to reach a readable contrast.
    WidgetTemplate::Outlined(caption);
    auto* captionScript = captionRect->gameObject()->AddComponent<TextScript>();
    captionScript->AdjustText();
    b.buttonText = caption;

    auto* script = root.AddComponent<ButtonScript>();
    // Moved in last, once the lists and the caption reference are complete, since the script
    // builds from this record alone.
    script->button = std::move(b);
}

}  // namespace ui_kit
