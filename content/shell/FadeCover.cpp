/*
 * Builds a canvas of its own, stretches one opaque, nearly black image across it and puts the Fade
 * on the image's own object. Sharing that object lets the Fade find the image beside it. The
 * caller receives the Fade, not the canvas.
 */
#include "FadeCover.h"

#include "engine/core/GameObject.h"
#include "engine/math/Rgba.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/shell/Fade.h"

using engine::Canvas;
using engine::Image;
using engine::RectTransform;
using engine::Rgba;
using engine::UI;

namespace {
// Above the game's screens and overlays; the alert dialog sits higher still.
constexpr int kFadeSortingOrder = 1000;
}  // namespace

Fade* FadeCover::Build() {
    Canvas* canvas = UI::CreateCanvas("FadeCanvas", kFadeSortingOrder);
    RectTransform* cover = UI::CreateRect("Fade", canvas->transform());
    cover->Stretch();
    auto* image = cover->gameObject()->AddComponent<Image>();
    image->color = Rgba(0.04f, 0.05f, 0.09f, 1.0f);
    return cover->gameObject()->AddComponent<Fade>();
}
