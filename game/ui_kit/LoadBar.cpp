/*
 * Start looks up the Image once, and LateUpdate moves its fill towards LoadScript::loadProgress by
 * a capped step, at most 0.1 in a 0.02 s frame.
 */
#include "LoadBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "game/shell/LoadScript.h"

using engine::Image;
using engine::Time;
namespace Mathf = engine::Mathf;

namespace ui_kit {

void LoadBar::Start() { image = gameObject()->GetComponent<Image>(); }

void LoadBar::LateUpdate() {
    Image* img = image.get();
    if (!img) return;
    img->SetFillAmount(Mathf::MoveTowards(img->fillAmount(), LoadScript::loadProgress, 5.0f * Time::unscaledDeltaTime));
}

}  // namespace ui_kit
