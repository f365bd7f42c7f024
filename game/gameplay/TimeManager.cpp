#include "TimeManager.h"

#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

using engine::Coroutine;
using engine::Time;
using engine::WaitForSecondsRealtime;
namespace Mathf = engine::Mathf;

void TimeManager::Awake() { scr = this; }

void TimeManager::OnDestroy() {
    if (scr == this) scr = nullptr;
}

void TimeManager::Update() {
    // The ramp runs on scaled time on purpose: near a tiny target it crawls, which is what
    // makes the wall-smash freeze read as a freeze.
    Time::timeScale = Mathf::MoveTowards(Time::timeScale, scale, t * Time::deltaTime);
    Time::fixedDeltaTime = Time::timeScale / 60.0f;
}

void TimeManager::Slowmo(float s, float rate) {
    scale = s;
    t = rate;
}

void TimeManager::Slowmo(float s, float rate, float back) {
    Slowmo(s, rate);
    StartCoroutine(StopSlowmo(back));
}

Coroutine TimeManager::StopSlowmo(float back) {
    co_await WaitForSecondsRealtime{back};
    scale = 1.0f;
    t = 8.0f;
}
