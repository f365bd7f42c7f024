#pragma once
// Coroutines that belong to a component, written as C++20 coroutines:
//
//   Coroutine Fade() { while (a < 1) { a += Time::unscaledDeltaTime; co_await NextFrame{}; } }
//   StartCoroutine(Fade());
//
// A coroutine runs at once up to its first co_await, then resumes in the frame's coroutine phase
// (after Update) once its wait is over. Every wait, even one of zero seconds or one whose
// condition already holds, suspends: the code after it runs in a later frame than the one that
// started the wait, never inside the call that started the coroutine. It stops when its component is destroyed or its
// game object deactivated (not when the component is merely disabled). co_await on another Coroutine runs that one to
// its end first.
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, Scaled, Realtime, Until, Child };
    struct Wait {
        WaitKind kind = WaitKind::None;
        double until = 0;
        int frame = 0;  // the frame in which the wait began; it ends in a later one
        std::function<bool()> predicate;
    };

    struct promise_type {
        Wait wait;
        Handle child;  // a nested coroutine to run before this one resumes
        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Coroutine() { reset(); }
    /// Hands the frame over to the scheduler.
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a Coroutine value nests it.
    bool await_ready() const noexcept { return !h_; }
    void await_suspend(Handle parent) noexcept {
        parent.promise().child = release();
        parent.promise().wait.kind = WaitKind::Child;
    }
    void await_resume() const noexcept {}

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

/// Resumes after this many seconds of scaled time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes after this many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes in the first later frame in which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
