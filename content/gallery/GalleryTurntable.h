#pragma once
// Swings the gallery's stage a little to each side and back, on real time, so the figures on it
// move across the screen and the name tag that follows one of them can be seen following.
#include "engine/core/Component.h"

class GalleryTurntable : public engine::Component {
public:
    /// Largest turn to each side, degrees, and the swing's rate, radians a second.
    float amplitude = 30.0f;
    float rate = 0.9f;

    void Update() override;

private:
    float time_ = 0.0f;
};
