/*
 * Builds ready-made widgets in code. The public builders pass a callback to Make, which sizes and
 * places a new root, lets the callback add and configure components, and instantiates the result
 * under the parent. Colours, icons and the version text are mostly not applied here: the builders
 * set fields on small components such as SetColor, and those do the work when they wake or start.
 * Pointers returned to callers are captured inside the callbacks while Make runs.
 */
#include "WidgetTemplate.h"

#include <algorithm>
#include <functional>

#include "BarDesign.h"
#include "IconScript.h"
#include "LevelBarDesign.h"
#include "LoadBar.h"
#include "SetColor.h"
#include "TextScript.h"
#include "TransparentImageColor.h"
#include "VersionsText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/shell/Config.h"

using engine::GameObject;
using engine::Image;
using engine::Instantiate;
using engine::Outline;
using engine::Prefab;
using engine::RawImage;
using engine::RectTransform;
using engine::Ref;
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
// Builds like an editor template: every field is in place before anything wakes.
GameObject* Make(Transform* parent, const std::string& name, Vec2 position, Vec2 size,
                 const std::function<void(GameObject&)>& fill) {
    // The callback holds the arguments by reference, so this prefab is good only for the
    // Instantiate call below and must not be kept.
    Prefab prefab{name, [&](GameObject& root) {
                      RectTransform* rt = RectTransform::Require(&root);
                      rt->SetSizeDelta(size);
                      rt->SetAnchoredPosition(position);
                      // Runs after size and position are set, so a callback can override the
                      // layout, as Gradient does with Stretch.
                      fill(root);
                  }};
    return Instantiate(&prefab, parent);
}

Text* AddLabel(GameObject& go, const std::string& text, int fontSize, UIShadow shadow) {
    auto* t = go.AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->maxFontSize = fontSize;
    // Best fit may shrink the text to half size but not below 8: 46 gives a range of 23 to 46, and
    // 12 gives 8 to 12.
    t->minFontSize = std::max(8, fontSize / 2);
    t->bestFit = true;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    auto* ts = go.AddComponent<TextScript>();
    ts->textShadow = shadow;
    // Has to follow the text assignment, since it converts the characters present now. Text
    // assigned later keeps its own case.
    ts->AdjustText();
    return t;
}

RectTransform* Child(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
    return UI::CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}
}  // namespace

Text* WidgetTemplate::Label(Transform* parent, const std::string& name, const std::string& text, Vec2 position,
                            Vec2 size, int fontSize, UIShadow shadow) {
    Text* label = nullptr;
    // The callback runs inside Make and fills label through the reference capture, so the pointer
    // is set by the time it is returned.
    Make(parent, name, position, size, [&](GameObject& go) { label = AddLabel(go, text, fontSize, shadow); });
    return label;
}

Image* WidgetTemplate::Icon(Transform* parent, UIIcon icon, Vec2 position, float size, UIShadow shadow) {
    Image* image = nullptr;
    Make(parent, "Icon", position, {size, size}, [&](GameObject& go) {
        image = go.AddComponent<Image>();
        image->preserveAspect = true;
        image->raycastTarget = false;
        // No picture is chosen here; the icon and shadow choices are only handed to IconScript.
        auto* s = go.AddComponent<IconScript>();
        s->uiIcon = icon;
        s->uiShadow = shadow;
    });
    return image;
}

RoundedImage* WidgetTemplate::Bar(Transform* parent, const std::string& name, Vec2 position, Vec2 size,
                                  UIColors color) {
    RoundedImage* plate = nullptr;
    Make(parent, name, position, size, [&](GameObject& go) {
        plate = go.AddComponent<RoundedImage>();
        go.AddComponent<BarDesign>();
        auto* paint = go.AddComponent<SetColor>();
        // Set before the component wakes, because SetColor paints from this field in Awake. A
        // later change to the field shows only after SetColors() is called.
        paint->color = color;
        paint->front.push_back(plate);
    });
    return plate;
}

WidgetTemplate::FillBarParts WidgetTemplate::FillBar(Transform* parent, const std::string& name, Vec2 position,
                                                     Vec2 size, UIColors color, const std::string& caption) {
    FillBarParts parts;
    parts.root = Make(parent, name, position, size, [&](GameObject& go) {
        auto* track = go.AddComponent<RoundedImage>();
        track->color = Rgba(0.05f, 0.06f, 0.12f, 0.78f);
        track->raycastTarget = false;
        go.AddComponent<BarDesign>();
    });
    // The margin is 12% of the height, at least 4: a bar 100 high gets 12 on each side, one 30
    // high gets 4 instead of 3.6. The fill loses twice this in width and height.
    const float inset = std::max(4.0f, size.y * 0.12f);
    // A second Make call, because the fill needs the finished root's transform as its parent.
    GameObject* fill =
        Make(parts.root->transform(), "Fill", {0, 0}, {size.x - 2 * inset, size.y - 2 * inset}, [&](GameObject& go) {
            parts.fill = go.AddComponent<RoundedImage>();
            parts.fill->type = Image::Type::Filled;
            parts.fill->fillMethod = Image::FillMethod::Horizontal;
            parts.fill->fillOrigin = Image::Left;
            parts.fill->raycastTarget = false;
            go.AddComponent<BarDesign>();
            auto* paint = go.AddComponent<SetColor>();
            paint->color = color;
            paint->front.push_back(parts.fill);
        });
    (void)fill;
    // The caption leaves 20 units free at each end, and its font size is 62% of the bar height,
    // cut to a whole number: a height of 40 gives 24.
    parts.caption = Label(parts.root->transform(), "Caption", caption, {0, 0}, {size.x - 40, size.y},
                          static_cast<int>(size.y * 0.62f));
    Outlined(parts.caption);
    return parts;
}

void WidgetTemplate::Outlined(Text* text) {
    // A null text is accepted and ignored.
    if (!text) return;
    auto* rim = text->gameObject()->AddComponent<Outline>();
    Rgba c = Config::DesignSettings::Colors::shadowColor;
    // Halves each channel of the shadow colour to darken it and replaces its alpha with 1.
    rim->effectColor = Rgba(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1.0f);
    // The rim is 5% of the font size, held between 2 and 4: size 24 gives 2, 60 gives 3, 100 gives
    // 4. The negative y below offsets it the opposite way from x.
    float d = std::clamp(static_cast<float>(text->fontSize) * 0.05f, 2.0f, 4.0f);
    rim->effectDistance = {d, -d};
    rim->useGraphicAlpha = true;
}

UIGradient* WidgetTemplate::Gradient(Transform* parent, UIGradient::SkyColor skyColor) {
    UIGradient* gradient = nullptr;
    GameObject* go = Make(parent, "Gradient", {0, 0}, {0, 0}, [&](GameObject& root) {
        // Replaces the zero size and position passed to Make, so the background takes its extent
        // from the parent.
        RectTransform::Require(&root)->Stretch();
        root.AddComponent<RawImage>()->raycastTarget = false;
        gradient = root.AddComponent<UIGradient>();
        // With sky on, the preset overwrites colorTop and colorBottom when the gradient starts; a
        // caller wanting its own colours must turn sky off and refresh.
        gradient->sky = true;
        gradient->skyColor = skyColor;
    });
    (void)go;
    return gradient;
}

GameObject* WidgetTemplate::LoadingBar(Transform* parent, Vec2 position, Vec2 size, UIColors color) {
    return Make(parent, "LoadBar", position, size, [&](GameObject& go) {
        auto* track = go.AddComponent<RoundedImage>();
        track->color = Rgba(0, 0, 0, 0.35f);
        go.AddComponent<BarDesign>();
        // The fill is built inside the root's callback, so the whole bar is complete before it
        // wakes. It has the track's full size, with no margin as in FillBar.
        RectTransform* fillRect = Child("Fill", go.transform(), {0, 0}, size);
        auto* fill = fillRect->gameObject()->AddComponent<RoundedImage>();
        fill->type = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Horizontal;
        fill->fillOrigin = Image::Left;
        // Starts empty; LoadBar, added to this same object below, takes over from here.
        fill->SetFillAmount(0.0f);
        fillRect->gameObject()->AddComponent<BarDesign>();
        auto* paint = fillRect->gameObject()->AddComponent<SetColor>();
        paint->color = color;
        paint->front.push_back(fill);
        fillRect->gameObject()->AddComponent<LoadBar>();
    });
}

GameObject* WidgetTemplate::LevelBar(Transform* parent, EndOutcome outcome, Vec2 position, float width) {
    const float h = 110.0f;
    // The height is fixed at 110; callers choose only the width. All three variants are built
    // whatever the outcome, which is just stored for LevelBarDesign.
    return Make(parent, "LevelBar", position, {width, h}, [&](GameObject& go) {
        auto* design = go.AddComponent<LevelBarDesign>();
        design->endOutcome = outcome;
        // round: a pill; bar: a band across the whole width; without: the text alone.
        struct Variant {
            const char* name;
            float plateWidth;
            float radius;
            // Points at the LevelBarDesign field that receives this variant's holder, so one loop
            // can fill all three.
            Ref<GameObject>* slot;
        };
        // For a width of 1000 the pill is 800 wide with radius 55, half its height, and the band
        // is 1000 wide with square corners.
        Variant variants[3] = {{"Round", width * 0.8f, h * 0.5f, &design->round},
                               {"Bar", width, 0.0f, &design->bar},
                               {"Without", 0.0f, 0.0f, &design->without}};
        for (Variant& v : variants) {
            RectTransform* holder = Child(v.name, go.transform(), {0, 0}, {width, h});
            *v.slot = holder->gameObject();
            // A zero plate width marks the variant that has text but no plate.
            if (v.plateWidth > 0.0f) {
                RectTransform* plateRect = Child("Plate", holder->transform(), {0, 0}, {v.plateWidth, h});
                auto* plate = plateRect->gameObject()->AddComponent<RoundedImage>();
                plate->SetRadius(v.radius);
                plate->raycastTarget = false;
                auto* paint = plateRect->gameObject()->AddComponent<SetColor>();
                paint->color = UIColors::blue;
                paint->front.push_back(plate);
            }
            RectTransform* textRect = Child("Text", holder->transform(), {0, 0}, {width * 0.75f, h * 0.7f});
            // Entries are added in the order of the variants array: round, bar, without. The text
            // starts empty, so these labels hold no words until something else sets them.
            design->endBarText.push_back(AddLabel(*textRect->gameObject(), "", 46, UIShadow::ShadowEnabled));
        }
    });
}

Text* WidgetTemplate::VersionLabel(Transform* parent, Vec2 position) {
    Text* label = nullptr;
    Make(parent, "Version", position, {300, 40}, [&](GameObject& go) {
        // Left empty because VersionsText writes the text when enabled. That happens after
        // AdjustText has run, so letters in the version string keep their case.
        label = AddLabel(go, "", 26, UIShadow::None);
        go.AddComponent<VersionsText>();
    });
    return label;
}

Image* WidgetTemplate::TransparentPlate(Transform* parent, const std::string& name, Vec2 position, Vec2 size) {
    Image* plate = nullptr;
    Make(parent, name, position, size, [&](GameObject& go) {
        auto* rounded = go.AddComponent<RoundedImage>();
        rounded->raycastTarget = false;
        go.AddComponent<BarDesign>();
        // The colour is written when this component starts, replacing any colour set on the plate
        // before then.
        go.AddComponent<TransparentImageColor>();
        plate = rounded;
    });
    return plate;
}

}  // namespace ui_kit
