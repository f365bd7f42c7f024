/*
 * Publishes the live bar and drives its image, whose fill amount and colour both follow one value.
 */
#include "FillTackle.h"

#include "engine/math/Mathf.h"
#include "engine/math/Rgba.h"
#include "engine/ui/Image.h"

using engine::Image;
using engine::Rgba;
namespace Mathf = engine::Mathf;

void FillTackle::Start() { scr = this; }

void FillTackle::OnDestroy() {
    if (scr == this) scr = nullptr;
}

Rgba FillTackle::ColorFor(float f) {
    // Hue runs from 1/3 (green) at 0 to 0 (red) at 1; 0.5 gives 1/6, yellow.
    float h = Mathf::Lerp(1.0f / 3.0f, 0.0f, f);
    return Rgba::HSVToRGB(h, 0.75f, 1.0f, 1.0f);
}

void FillTackle::SetFill(float f) {
    Image* image = imgFill.get();
    if (!image) return;
    image->SetFillAmount(f);
    image->color = ColorFor(f);
}
