/*
 * Overwrites its object's local rotation on every update with a sine swing about y, timed by
 * unscaled time.
 */
#include "GalleryTurntable.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"

using engine::Quat;
using engine::Time;

void GalleryTurntable::Update() {
    time_ += Time::unscaledDeltaTime;
    transform()->SetLocalRotation(Quat::Euler(0, amplitude * std::sin(rate * time_), 0));
}
