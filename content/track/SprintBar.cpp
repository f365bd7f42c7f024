#include "SprintBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/FillTackle.h"

namespace {
RectTransform* Place(GameObject* go, Vec2 anchor, Vec2 size, Vec2 at) {
    RectTransform* rt = RectTransform::Require(go);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}
}  // namespace

GameObject* SprintBar::Build() {
    GameObject* canvasObject = GameObject::Create("SprintCanvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->sortingOrder = 5;
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {720.0f, 1280.0f};
    scaler->matchWidthOrHeight = 0.0f;

    GameObject* holder = GameObject::Create("FillTackle", canvasObject->transform());
    RectTransform::Require(holder)->Stretch();
    auto* fill = holder->AddComponent<FillTackle>();

    // High on the screen, clear of the thumb that taps.
    GameObject* bar = GameObject::Create("SprintBar", holder->transform());
    Place(bar, {0.5f, 0.8f}, {520, 56}, {0, 0});
    auto* back = bar->AddComponent<Image>();
    back->color = {0.08f, 0.09f, 0.14f, 0.75f};
    back->raycastTarget = false;

    GameObject* fillObject = GameObject::Create("Fill", bar->transform());
    Place(fillObject, {0.5f, 0.5f}, {500, 36}, {0, 0});
    auto* image = fillObject->AddComponent<Image>();
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillOrigin = Image::Left;
    image->raycastTarget = false;
    image->SetFillAmount(0.0f);
    image->color = FillTackle::ColorFor(0.0f);

    GameObject* caption = GameObject::Create("Caption", bar->transform());
    Place(caption, {0.5f, 0.5f}, {300, 60}, {0, 62});
    auto* text = caption->AddComponent<Text>();
    text->text = "SPEED";
    text->fontSize = 34;
    text->fontStyle = FontStyle::Bold;
    text->alignment = TextAnchor::MiddleCenter;
    text->raycastTarget = false;

    fill->imgFill = image;
    fill->obj = bar;
    bar->SetActive(false);
    return holder;
}
