/*
 * Copies Values::fillBar into the image each frame of a running level.
 */
#include "LevelFillBar.h"

#include "SA.h"
#include "ShellLinks.h"
#include "Values.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

using engine::Image;

void LevelFillBar::Awake() {
    fillBar = this;
    // Registered before hiding, because this callback is what reactivates the object.
    ShellLinks::fillBarShow.Set(this, [this] { gameObject()->SetActive(true); });
    gameObject()->SetActive(false);
}

void LevelFillBar::Update() {
    if (!SA::Hide::isGame) return;
    if (Image* img = image.get()) img->SetFillAmount(Values::fillBar);
}
