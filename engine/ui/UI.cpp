/*
 * Builds interface objects by creating a GameObject and adding its components in a fixed order,
 * RectTransform first, because RectTransform::Find tries the slot after the Transform before it
 * searches.
 */
#include "UI.h"

#include "Canvas.h"
#include "CanvasScaler.h"
#include "RectTransform.h"
#include "engine/core/GameObject.h"

namespace engine {

RectTransform* UI::CreateRect(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<RectTransform>();
}

RectTransform* UI::CreateRect(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax,
                              Vec2 anchoredPosition, Vec2 sizeDelta, Vec2 pivot) {
    RectTransform* rt = CreateRect(name, parent);
    // The argument order changes here: SetLayout takes pivot and size before the position, which
    // it resolves against the final anchors and pivot.
    rt->SetLayout(anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition);
    return rt;
}

Canvas* UI::CreateCanvas(const std::string& name, int sortingOrder, float matchWidthOrHeight) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = matchWidthOrHeight;
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

}  // namespace engine
