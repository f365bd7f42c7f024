#pragma once
// Movement and input tuning. The whole state is process-wide: a component only exists so the
// game scene can make the one-time screen adjustment at its creation, before the first drag.
#include "engine/core/Component.h"

using engine::Component;

/// The movement and input tuning; Settings names each field, ResetDefaults puts the whole
/// struct back with `= {}`.
struct MovementTuning {
    float sens = 30.0f;
    float moveSpeed = 7.0f;
    float moveTackleSpeed = 24.0f;
    bool collectElement = true;
    float mul = 0.0f;
    /// The one-time screen adjustment is made.
    bool adjusted = false;
    /// The finger DragSteering followed last frame; -1 with none down.
    int steeringFinger = -1;
};

class Settings : public Component {
public:
    static MovementTuning tuning;
    /// Steering sensitivity; divided by 40 at the first creation, so 0.75 during play.
    static constexpr float& sens = tuning.sens;
    /// Base running speed, units per second.
    static constexpr float& moveSpeed = tuning.moveSpeed;
    /// Top speed of the tackle sprint.
    static constexpr float& moveTackleSpeed = tuning.moveTackleSpeed;
    /// Humans show element pickups instead of figures.
    static constexpr bool& collectElement = tuning.collectElement;
    /// Screen-width normaliser, 720 / screen width in pixels; 0 until the first creation.
    static constexpr float& mul = tuning.mul;

    /// The first creation in the process measures the screen and scales the sensitivity; later
    /// ones (every reload of the game scene) change nothing.
    void Awake() override;

    /// This frame's drag steering, as the character and the flying end enemy read it: 0 with no
    /// finger down, the previous value while the first finger rests (or began or ended this
    /// frame), else its horizontal movement in pixels x mul x sens.
    static float DragSteering(float previous);

    /// Back to the class defaults, adjustment not yet made (between tests only).
    static void ResetDefaults();
};

inline MovementTuning Settings::tuning;
