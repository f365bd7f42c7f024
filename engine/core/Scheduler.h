#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "Coroutine.h"
#include "Object.h"

namespace engine {

class Component;

/// Runs coroutines and delayed calls for all components. The runtime ticks it after Update;
/// entries die with their owners.
class Scheduler {
public:
    /// Starts the coroutine at once; returns an id for Stop, or 0 when it ended immediately.
    static int Start(Component* owner, Coroutine&& co);
    static void Stop(int id);
    static void StopAll(const Component* owner);
    /// Calls fn after delay seconds of scaled time, unless the owner is destroyed first.
    static int Invoke(Component* owner, std::function<void()> fn, float delay, float repeat = -1.0f);
    static void CancelInvokes(const Component* owner);
    static void CancelInvoke(int id);
    static bool IsInvoking(const Component* owner);
    /// Resumes every coroutine whose wait is over and fires due delayed calls.
    static void Tick();
    /// Drops everything (used when the engine shuts down or between tests).
    static void Clear();
    static size_t CoroutineCount();

private:
    struct Entry {
        int id;
        ObjectHandle owner;
        std::vector<Coroutine::Handle> stack;
    };
    struct Delayed {
        int id;
        ObjectHandle owner;
        std::function<void()> fn;
        double due;
        float repeat;
    };
    static bool Advance(Entry& e);
    static std::vector<Entry>& entries();
    static std::vector<Delayed>& delayed();
};

}  // namespace engine
