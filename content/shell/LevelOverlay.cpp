/*
 * Builds one canvas with a caption for each variant and, once for all of them, a stage row and a
 * horizontal fill bar. The captions are made first and then handed to LevelScript's slots, while
 * StageScript receives a stage point template per variant instead of finished points. RowLayout
 * spaces the row's children after they appear. The code here lays things out and connects
 * references; what is shown later is up to the scripts.
 */
#include "LevelOverlay.h"

#include "RowLayout.h"
#include "ShellLook.h"
#include "StagePointTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "game/shell/LevelFillBar.h"
#include "game/shell/LevelScript.h"
#include "game/shell/LevelText.h"
#include "game/shell/StageScript.h"
#include "game/shell/Variants.h"
#include "game/ui_kit/AnimationPopupList.h"
#include "game/ui_kit/HudPiece.h"
#include "game/ui_kit/WidgetTemplate.h"

using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Rgba;
using engine::RoundedImage;
using engine::Text;
using engine::Transform;
using engine::Vec2;

using namespace StandardAssets;

namespace {
// The outer holder covers the screen and is what LevelScript gets, so switching it takes the bar
// and the text along. captionAnchor is a height fraction turned into a fixed distance on a
// 1280-unit screen: 0.9 becomes (1 - 0.9) * 1280 = 128 units below the top edge.
GameObject* VariantCaption(Transform* canvas, const Variant& look) {
    RectTransform* holder = ShellLook::FullScreen(std::string("Level_") + look.name, canvas);
    const Vec2 size = look.captionSize;
    // Held at its distance from the top edge (the one it has on a 9:16 screen), so that on a
    // taller or a wider screen it stays in the top band, clear of the bars below it.
    RectTransform* place = ShellLook::Anchored("Caption", holder->transform(), {look.captionSide, 1.0f},
                                               {0, -(1.0f - look.captionAnchor) * 1280.0f}, size);
    ui_kit::HudPiece::Tag(place->gameObject(), ui_kit::HudPiece::Role::TopBand);
    RoundedImage* bar = ui_kit::WidgetTemplate::Bar(place->transform(), "CaptionBar", {0, 0}, size, look.accent);
    bar->raycastTarget = false;
    // The font follows the bar's height, with the fraction cut off: a bar 50 units high gives
    // 27.5, so size 27.
    Text* caption = ui_kit::WidgetTemplate::Label(place->transform(), "LevelText", "LEVEL 1", {0, 0},
                                                  {size.x - 30, size.y - 10}, static_cast<int>(size.y * 0.55f));
    caption->gameObject()->AddComponent<LevelText>();
    ui_kit::WidgetTemplate::Outlined(caption);
    return holder->gameObject();
}
}  // namespace

Canvas* LevelOverlay::Build() {
    Canvas* canvas = ShellLook::ScreenCanvas("LevelCanvas", CanvasType::Level, 10);
    Transform* t = canvas->transform();
    std::vector<GameObject*> captions;
    for (const Variant& look : Variant::All()) captions.push_back(VariantCaption(t, look));
    auto* level = canvas->gameObject()->AddComponent<LevelScript>();
    // PickVariant returns the address of the slot for this version, and the assignment writes
    // through it. The list was filled in the order of Variant::All() but is read by Index(), so
    // the two orders must agree.
    for (const Variant& look : Variant::All())
        *PickVariant(look.version, level->drovik, level->selmar, level->quinto, level->pavrel) = captions[look.Index()];

    RectTransform* row = ShellLook::Anchored("StageRow", t, {0.5f, 0.8f}, {0, 0}, {600, 60});
    row->gameObject()->AddComponent<ui_kit::AnimationPopupList>();
    row->gameObject()->AddComponent<RowLayout>()->spacing = 64.0f;
    auto* stages = row->gameObject()->AddComponent<StageScript>();
    for (const Variant& look : Variant::All())
        *PickVariant(look.version, stages->stagePointDrovik, stages->stagePointSelmar, stages->stagePointQuinto,
                     stages->stagePointPavrel) = StagePointTemplate::For(look.version);

    RectTransform* fillHolder = ShellLook::Anchored("FillBar", t, {0.5f, 0.74f}, {0, 0}, {460, 30});
    auto* track = fillHolder->gameObject()->AddComponent<RoundedImage>();
    // Half of the holder's height of 30, which makes the ends full half circles; the fill uses the
    // same radius to match.
    track->SetRadius(15.0f);
    track->color = Rgba(0, 0, 0, 0.35f);
    track->raycastTarget = false;
    RectTransform* fillRect = ShellLook::FullScreen("Fill", fillHolder->transform());
    auto* fill = fillRect->gameObject()->AddComponent<RoundedImage>();
    fill->SetRadius(15.0f);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = Image::Left;
    // Starts empty; a larger amount uncovers the image from its left edge without resizing it.
    fill->SetFillAmount(0.0f);
    fill->raycastTarget = false;
    auto* fillBar = fillHolder->gameObject()->AddComponent<LevelFillBar>();
    fillBar->image = fill;
    return canvas;
}
