#include "SprintBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "game/gameplay/FillTackle.h"
#include "game/shell/CanvasSetup.h"
#include "game/ui_kit/HudPiece.h"
#include "game/ui_kit/WidgetTemplate.h"

using engine::Canvas;
using engine::CanvasScaler;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;

GameObject* SprintBar::Build() {
    GameObject* canvasObject = GameObject::Create("SprintCanvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->sortingOrder = 5;
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {720.0f, 1280.0f};
    scaler->matchWidthOrHeight = 0.0f;
    // Scaled as the screens are, so the bar keeps its row beside the level pill on every shape.
    canvasObject->AddComponent<CanvasSetup>();

    GameObject* holder = GameObject::Create("FillTackle", canvasObject->transform());
    RectTransform::Require(holder)->Stretch();
    auto* fill = holder->AddComponent<FillTackle>();

    // In the top band's bar row, clear of the caption above and the thumb that taps below;
    // the kit's pill bar with its caption across it, as the fever bar.
    auto parts =
        ui_kit::WidgetTemplate::FillBar(holder->transform(), "SprintBar", {0, -ui_kit::HudPiece::kBarRowFromTop},
                                        {520, ui_kit::HudPiece::kBarHeight}, StandardAssets::UIColors::green, "SPEED");
    GameObject* bar = parts.root;
    RectTransform* rt = RectTransform::Require(bar);
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt->SetAnchoredPosition({0, -ui_kit::HudPiece::kBarRowFromTop});
    ui_kit::HudPiece::Tag(bar, ui_kit::HudPiece::Role::TopBand);
    Image* image = parts.fill;
    image->SetFillAmount(0.0f);
    image->color = FillTackle::ColorFor(0.0f);

    fill->imgFill = image;
    fill->obj = bar;
    bar->SetActive(false);
    return holder;
}
