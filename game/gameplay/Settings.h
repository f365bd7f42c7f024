#pragma once
// Movement and input tuning. The whole state is process-wide: a component only exists so the
// game scene can make the one-time screen adjustment at its creation, before the first drag.
#include "engine/core/Component.h"

class Settings : public Component {
public:
    /// Steering sensitivity; divided by 40 at the first creation, so 0.75 during play.
    static inline float sens = 30.0f;
    /// Base running speed, units per second.
    static inline float moveSpeed = 7.0f;
    /// Top speed of the tackle sprint.
    static inline float moveTackleSpeed = 24.0f;
    /// Humans show element pickups instead of figures.
    static inline bool collectElement = true;
    /// Screen-width normaliser, 720 / screen width in pixels; 0 until the first creation.
    static inline float mul = 0.0f;

    /// The first creation in the process measures the screen and scales the sensitivity; later
    /// ones (every reload of the game scene) change nothing.
    void Awake() override;

    /// This frame's drag steering, as the character and the flying end enemy read it: 0 with no
    /// finger down, the previous value while the first finger rests (or began or ended this
    /// frame), else its horizontal movement in pixels x mul x sens. When the first finger lifts
    /// and another stays down, that one takes over from rest.
    static float DragSteering(float previous);

    /// Back to the class defaults, adjustment not yet made (between tests only).
    static void ResetDefaults();

private:
    static inline bool once = false;
    /// The finger DragSteering followed last frame; -1 with none down.
    static inline int steeringFinger = -1;
};
