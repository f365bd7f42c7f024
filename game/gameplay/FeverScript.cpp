/*
 * Publishes the fever bar and forwards fill amounts to its image, if set.
 */
#include "FeverScript.h"

#include "engine/ui/Image.h"

using engine::Image;

void FeverScript::Awake() { scr = this; }

void FeverScript::SetFill(float f) {
    if (Image* i = imgFill.get()) i->SetFillAmount(f);
}
