/*
 * Each wait stores its kind, end time and starting frame in the suspended coroutine's promise,
 * replacing the wait recorded there before.
 */
#include "Coroutine.h"

#include <cstdio>
#include <exception>

#include "Time.h"

namespace engine {

void Coroutine::promise_type::unhandled_exception() {
    std::fprintf(stderr, "coroutine threw; aborting\n");
    std::terminate();
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const noexcept {
    // The deadline is absolute: 0.5 seconds begun at time 10 end at 10.5.
    h.promise().wait = {Coroutine::WaitKind::Scaled, Time::timeAsDouble + seconds, Time::frameCount, {}};
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const noexcept {
    h.promise().wait = {Coroutine::WaitKind::Realtime, Time::unscaledTimeAsDouble + seconds, Time::frameCount, {}};
}

void NextFrame::await_suspend(Coroutine::Handle h) const noexcept {
    h.promise().wait = {Coroutine::WaitKind::NextFrame, 0, Time::frameCount, {}};
}

void WaitUntil::await_suspend(Coroutine::Handle h) const {
    // The predicate is copied, so anything it captures by reference must outlive the wait.
    h.promise().wait = {Coroutine::WaitKind::Until, 0, Time::frameCount, predicate};
}

}  // namespace engine
