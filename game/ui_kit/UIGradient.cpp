/*
 * Builds a one-pixel-wide gradient texture and hands it to the RawImage on the same object.
 * Refresh records this instance, finds the image, lets a preset overwrite the two colour fields,
 * then paints from those fields, so the preset step has to come before the painting. Each pass
 * creates a new texture, which the component keeps even if no RawImage was found.
 */
#include "UIGradient.h"

#include "engine/core/GameObject.h"
#include "engine/math/Rgba.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "game/shell/Config.h"

using engine::RawImage;
using engine::Rgba;
using engine::Texture2D;

namespace ui_kit {

namespace {
// Takes hue in degrees and the rest in percent: Hsv(210, 87.5, 100) passes about 0.583, 0.875 and
// 1 on.
Rgba Hsv(float h, float s, float v) { return Rgba::HSVToRGB(h / 360.0f, s / 100.0f, v / 100.0f); }
}  // namespace

void UIGradient::Refresh() {
    uiGradient = this;
    img = gameObject()->GetComponent<RawImage>();
    SetSkyColor();
    SetColor();
}

void UIGradient::SetSkyColor() {
    // With sky off, colorTop and colorBottom keep what the caller set; with it on, they are
    // overwritten at each refresh.
    if (!sky) return;
    switch (skyColor) {
        case SkyColor::blue:
            colorTop = Hsv(210, 87.5f, 100);
            colorBottom = Hsv(195, 37.5f, 100);
            break;
        case SkyColor::orange:
            colorTop = Hsv(25, 87.5f, 100);
            colorBottom = Hsv(50, 37.5f, 100);
            break;
        case SkyColor::green:
            colorTop = Hsv(160, 87.5f, 87.5f);
            colorBottom = Hsv(75, 37.5f, 100);
            break;
        case SkyColor::purple:
            colorTop = Hsv(280, 87.5f, 100);
            colorBottom = Hsv(320, 37.5f, 100);
            break;
        case SkyColor::red:
            colorTop = Hsv(345, 87.5f, 100);
            colorBottom = Hsv(15, 37.5f, 100);
            break;
        case SkyColor::space:
            colorTop = Hsv(220, 100, 25);
            colorBottom = Hsv(205, 100, 25);
            break;
        case SkyColor::beach:
            colorTop = Hsv(320, 75, 100);
            colorBottom = Hsv(50, 75, 100);
            break;
        default:
            break;
    }
}

void UIGradient::SetColor() {
    const int q = qualitySize_;
    const bool thirds = Config::DesignSettings::backgroundColor == StandardAssets::BackgroundColor::drittel;
    // Rows count from the bottom; the top row stops one step short of colorTop.
    const int plain = thirds ? 2 * q : 0;
    // With q = 20 this is 20 rows, or 60 for drittel: rows 0 to 39 plain colorBottom, 40 to 59 the
    // gradient.
    backgroundTexture = Texture2D::Create(1, plain + q);
    for (int y = 0; y < plain; ++y) backgroundTexture->SetPixel(0, y, colorBottom);
    for (int i = 0; i < q; ++i)
        backgroundTexture->SetPixel(0, plain + i, Rgba::Lerp(colorBottom, colorTop, static_cast<float>(i) / q));
    // Clamping keeps filtering at the top edge from blending in the bottom row.
    backgroundTexture->wrapMode = Texture2D::Wrap::Clamp;
    // The smoothest filter the renderer offers; a 1 x 20 picture relies on it.
    backgroundTexture->filterMode = Texture2D::Filter::Bilinear;
    backgroundTexture->Apply();
    if (RawImage* raw = img.get()) raw->texture = backgroundTexture;
}

}  // namespace ui_kit
