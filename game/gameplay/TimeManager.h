#pragma once
// The one owner of the game speed during a level. Callers ask for a target time scale and a
// rate; every frame the time scale ramps toward the target and the physics step follows it
// (time scale / 60), so physics runs 60 steps per real second at any speed.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

using engine::Component;
using engine::Coroutine;
using engine::Ref;

class TimeManager : public Component {
public:
    /// The live instance, set at creation.
    static inline Ref<TimeManager> scr;

    /// Sets the target and the rate (time-scale units per second of scaled time); the ramp
    /// starts next frame. Replaces any earlier request.
    void Slowmo(float scale, float t);
    /// As above, then restores scale 1 at rate 8 after `back` seconds of real time - even if
    /// another request came in meanwhile.
    void Slowmo(float scale, float t, float back);

    float targetScale() const { return scale; }
    float rate() const { return t; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Coroutine StopSlowmo(float back);

    float scale = 0.0f;
    float t = 0.0f;
};
