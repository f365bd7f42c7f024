#pragma once
// A beacon over the standing end enemy: a pointer above its head that bobs and grows with the
// camera's distance, so the enemy reads as the goal from the first steps of the sprint when the
// figure itself is a few pixels tall. It goes out when the enemy is knocked into flight.
#include "engine/core/Component.h"

using engine::Component;

class PresenceMarker : public Component {
public:
    /// World units of the pointer per unit of the camera's distance, and its least size.
    static constexpr float kSizePerDistance = 0.045f;
    static constexpr float kMinSize = 0.8f;
    static constexpr float kMaxSize = 4.0f;
    /// Height over the owner's origin of the pointer's tip at rest.
    float height = 3.5f;

    /// The pointer's size for a camera `distance` away.
    static float SizeAt(float distance);

    void Update() override;

private:
    float phase_ = 0.0f;
};
