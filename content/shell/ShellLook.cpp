#include "ShellLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/shell/CanvasSetup.h"
#include "game/ui_kit/ButtonClick.h"

using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Rgba;
using engine::Transform;
using engine::UI;
using engine::Vec2;

using namespace StandardAssets;
using Sky = ui_kit::UIGradient::SkyColor;

namespace {
// drovik: warm and loud, big glossy buttons, the caption low and the bar at the bottom.
// selmar: cool blue, glowing medium buttons, everything centred.
// quinto: fresh green, small plain buttons, caption in the top left, the bar high.
// pavrel: night purple, glossy pink buttons, caption in the top right.
const ShellLook kLooks[4] = {
    {Version::drovik,
     "drovik",
     Sky::orange,
     UIColors::gold,
     UIColors::red,
     UIButtonSize::Large,
     UIVFX::gloss,
     Rgba(0.22f, 0.08f, 0.02f, 0.72f),
     0.86f,
     0.12f,
     0.5f,
     {1.0f, 1.0f},
     46.0f},
    {Version::selmar,
     "selmar",
     Sky::blue,
     UIColors::blue,
     UIColors::orange,
     UIButtonSize::Medium,
     UIVFX::glow,
     Rgba(0.02f, 0.06f, 0.18f, 0.66f),
     0.9f,
     0.3f,
     0.5f,
     {1.0f, 1.0f},
     40.0f},
    {Version::quinto,
     "quinto",
     Sky::green,
     UIColors::green,
     UIColors::purple,
     UIButtonSize::Small,
     UIVFX::none,
     Rgba(0.02f, 0.14f, 0.06f, 0.62f),
     0.92f,
     0.62f,
     0.27f,
     {0.0f, 1.0f},
     34.0f},
    {Version::pavrel,
     "pavrel",
     Sky::space,
     UIColors::pink,
     UIColors::purple,
     UIButtonSize::Medium,
     UIVFX::gloss,
     Rgba(0.06f, 0.02f, 0.12f, 0.78f),
     0.9f,
     0.2f,
     0.73f,
     {0.0f, 1.0f},
     38.0f},
};
}  // namespace

const ShellLook& ShellLook::For(Version version) {
    int i = static_cast<int>(version);
    return kLooks[i >= 0 && i < 4 ? i : static_cast<int>(Version::selmar)];
}

const ShellLook (&ShellLook::All())[4] { return kLooks; }

Canvas* ShellLook::ScreenCanvas(const std::string& name, CanvasType type, int sortingOrder) {
    Canvas* canvas = UI::CreateCanvas(name, sortingOrder);
    canvas->gameObject()->AddComponent<CanvasSetup>()->canvasType = type;
    return canvas;
}

RectTransform* ShellLook::FullScreen(const std::string& name, Transform* parent) {
    RectTransform* rt = UI::CreateRect(name, parent);
    rt->Stretch();
    return rt;
}

RectTransform* ShellLook::Anchored(const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
    return UI::CreateRect(name, parent, anchor, anchor, offset, size);
}

void ShellLook::Blocker(Transform* parent, Rgba color) {
    RectTransform* rt = FullScreen("Blocker", parent);
    rt->gameObject()->AddComponent<Image>()->color = color;
}

GameObject* ShellLook::Button(Transform* parent, const ui_kit::ButtonTemplate::Settings& settings,
                              std::function<void()> onClick) {
    GameObject* button = ui_kit::ButtonTemplate::Create(parent, settings);
    button->GetComponent<ui_kit::ButtonClick>()->onClick.AddListener(std::move(onClick));
    return button;
}
