#pragma once
// A themed button's settings and its builder. A ButtonScript on the button's root owns one and
// builds it when it is created; the settings screen changes uiColor or text and calls Init()
// again. Every step overwrites what the last build set, so rebuilding is safe.
//
// Usage: build buttons from ButtonTemplate (it makes the layered plates, the icon, the caption
// and the effects), then change settings and rebuild if needed:
//
//     ui_kit::ButtonTemplate::Settings s;
//     s.size = StandardAssets::UIButtonSize::Medium;
//     s.color = StandardAssets::UIColors::green;
//     s.text = "next";                         // shown as NEXT
//     GameObject* b = ui_kit::ButtonTemplate::Create(panel->transform(), s);
//     b->GetComponent<ui_kit::ButtonClick>()->onClick.AddListener([] { ... });
//     auto& button = b->GetComponent<ui_kit::ButtonScript>()->button;
//     button.uiColor = StandardAssets::UIColors::grey;
//     button.Init();                           // repaint in the new colour
//
// Layers, outermost first: background (colour 0), back (1), front (2); icon-back images (3)
// carry the icon sprites. The size record d holds a background width, b back width, c front
// width, d icon-back x, e gloss half-width.
#include <string>
#include <vector>

#include "DataBlock.h"
#include "engine/core/Ref.h"
#include "game/shell/StandardAssets.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace ui_kit {
using engine::GameObject;
using engine::Ref;
using engine::Text;
using engine::Transform;
}  // namespace ui_kit

namespace ui_kit {

class ButtonScript;
class vfxGloss;
class vfxGlow;

class Button {
public:
    /// The owning component; set by ButtonScript before the first build.
    Ref<ButtonScript> buttonScript;
    StandardAssets::UIButtonSize uiButtonSize = StandardAssets::UIButtonSize::Medium;
    StandardAssets::UIColors uiColor = StandardAssets::UIColors::blue;
    StandardAssets::UIVFX uiVFX = StandardAssets::UIVFX::none;
    bool iconOn = false;
    StandardAssets::UIIcon uiIcon = StandardAssets::UIIcon::Ad;
    bool transparentButton = false;
    bool iconBack = true;
    std::string text;

    // The layered plates (each with a RoundedImage), the icon-back images and the icon sprite
    // objects (each with an IconScript). Entries that read null are skipped.
    std::vector<Ref<GameObject>> background;
    std::vector<Ref<GameObject>> back;
    std::vector<Ref<GameObject>> front;
    std::vector<Ref<GameObject>> icon;
    std::vector<Ref<GameObject>> icons;
    /// The caption; it carries a TextScript.
    Ref<Text> buttonText;
    /// The effects; empty lists mean the template has none.
    std::vector<Ref<ui_kit::vfxGloss>> vfxGloss;
    std::vector<Ref<ui_kit::vfxGlow>> vfxGlow;

    /// Stores the owner, then builds.
    void Init(ButtonScript* owner);
    /// The full build: corners, colours, icon, caption, sizes, effects, design, scale.
    void Init();
    /// Applies a shape record as the radius of all four corners of every layer.
    void SetCorners(const DataBlock& shape);
    /// Shows the ButtonChild alternative that matches the configured colour design.
    void SetButtonDesign();
    /// Places and sizes the caption next to the icon (hidden for Round and SmallIcon).
    void SetText(const std::string& caption);

    /// The size record of the last build.
    const DataBlock& sizeRecord() const { return d; }

private:
    void SetColors();
    void SetIcon();
    void AdjustText();
    void SetSize();
    void SetVFX(bool empty);
    void SetGloss(bool activate);
    void SetGlow(bool activate);
    void SetDesign();
    void CheckButtonBackground();
    void CheckTrasparent();
    void CheckIconBack();
    void SetScaling();

    Ref<Transform> buttonTransform;
    Ref<Transform> scalingTransform;
    DataBlock d;
};

}  // namespace ui_kit
