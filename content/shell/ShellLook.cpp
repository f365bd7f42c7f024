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

// With both anchors at the same point the size is absolute: a larger parent moves the holder but
// does not stretch it.
RectTransform* ShellLook::Anchored(const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
    return UI::CreateRect(name, parent, anchor, anchor, offset, size);
}

// raycastTarget is left alone here, while the decorative images on the screens switch it off;
// turning it off would let taps through to whatever lies behind.
void ShellLook::Blocker(Transform* parent, Rgba color) {
    RectTransform* rt = FullScreen("Blocker", parent);
    rt->gameObject()->AddComponent<Image>()->color = color;
}

// Relies on ButtonTemplate::Create putting a ButtonClick on the object it returns. The listener is
// added to that component, so whatever it captures must stay valid as long as the button can be
// pressed.
GameObject* ShellLook::Button(Transform* parent, const ui_kit::ButtonTemplate::Settings& settings,
                              std::function<void()> onClick) {
    GameObject* button = ui_kit::ButtonTemplate::Create(parent, settings);
    button->GetComponent<ui_kit::ButtonClick>()->onClick.AddListener(std::move(onClick));
    return button;
}
