#include "Scheduler.h"

#include <algorithm>

#include "Component.h"
#include "GameObject.h"
#include "Log.h"
#include "Time.h"

namespace engine {

namespace {
int nextId = 1;
// The entry being advanced lives outside the list while it runs; a stop aimed at it is noted here.
int runningId = 0;
ObjectHandle runningOwner;
bool runningStopped = false;
// Waits compare against clocks summed from frame times; a hair of tolerance keeps a 2 s wait at
// 1/60 s frames from slipping a frame because of rounding.
constexpr double kTimeSlack = 1e-6;

bool Ready(const Coroutine::Wait& w) {
    // A wait is never over in the frame it began: a zero-second wait would otherwise let the
    // rest of a routine run inside the very call that started it.
    bool laterFrame = Time::frameCount > w.frame;
    switch (w.kind) {
        case Coroutine::WaitKind::None:
            return true;
        case Coroutine::WaitKind::NextFrame:
            return laterFrame;
        case Coroutine::WaitKind::Scaled:
            return laterFrame && Time::timeAsDouble + kTimeSlack >= w.until;
        case Coroutine::WaitKind::Realtime:
            return laterFrame && Time::unscaledTimeAsDouble + kTimeSlack >= w.until;
        case Coroutine::WaitKind::Until:
            return laterFrame && (!w.predicate || w.predicate());
        case Coroutine::WaitKind::Child:
            return false;
    }
    return true;
}
}  // namespace

std::vector<Scheduler::Entry>& Scheduler::entries() {
    static std::vector<Entry> e;
    return e;
}

std::vector<Scheduler::Delayed>& Scheduler::delayed() {
    static std::vector<Delayed> d;
    return d;
}

// Runs the innermost coroutine of an entry as far as it can go this frame. Returns false when the
// whole entry has finished.
bool Scheduler::Advance(Entry& e) {
    while (!e.stack.empty()) {
        Coroutine::Handle h = e.stack.back();
        if (h.done()) {
            h.destroy();
            e.stack.pop_back();
            if (!e.stack.empty()) e.stack.back().promise().wait = {};
            continue;
        }
        auto& p = h.promise();
        if (p.child) {
            e.stack.push_back(p.child);
            p.child = {};
            continue;
        }
        if (!Ready(p.wait)) return true;
        p.wait = {};
        int outerId = runningId;
        ObjectHandle outerOwner = runningOwner;
        bool outerStopped = runningStopped;
        runningId = e.id;
        runningOwner = e.owner;
        runningStopped = false;
        h.resume();
        bool stopped = runningStopped;
        runningId = outerId;
        runningOwner = outerOwner;
        runningStopped = outerStopped;
        if (stopped || !Object::Resolve(e.owner)) return false;
    }
    return false;
}

int Scheduler::Start(Component* owner, Coroutine&& co) {
    if (!owner || !co.valid()) return 0;
    if (!owner->gameObject()->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + owner->gameObject()->name +
                     "' is inactive!");
        return 0;
    }
    Entry e{nextId++, owner->handle(), {co.release()}};
    int id = e.id;
    bool alive = Advance(e);
    if (!alive || !Object::Resolve(e.owner) || owner->destroyRequested()) {
        for (auto h : e.stack) h.destroy();
        return alive ? id : 0;
    }
    entries().push_back(std::move(e));
    return id;
}

void Scheduler::Stop(int id) {
    if (id == runningId) runningStopped = true;
    for (auto& e : entries())
        if (e.id == id) {
            for (auto h : e.stack) h.destroy();
            e.stack.clear();
        }
}

void Scheduler::StopAll(const Component* owner) {
    if (!owner) return;
    if (runningOwner == owner->handle()) runningStopped = true;
    for (auto& e : entries())
        if (e.owner == owner->handle()) {
            for (auto h : e.stack) h.destroy();
            e.stack.clear();
        }
}

int Scheduler::Invoke(Component* owner, std::function<void()> fn, float delay, float repeat) {
    if (!owner) return 0;
    int id = nextId++;
    delayed().push_back({id, owner->handle(), std::move(fn), Time::timeAsDouble + delay, repeat});
    return id;
}

void Scheduler::CancelInvokes(const Component* owner) {
    for (auto& d : delayed())
        if (d.owner == owner->handle()) d.fn = nullptr;
}

void Scheduler::CancelInvoke(int id) {
    for (auto& d : delayed())
        if (d.id == id) d.fn = nullptr;
}

bool Scheduler::IsInvoking(const Component* owner) {
    for (auto& d : delayed())
        if (d.owner == owner->handle() && d.fn) return true;
    return false;
}

void Scheduler::Tick() {
    // Index loops: a resumed coroutine may start others, which append.
    auto& es = entries();
    for (size_t i = 0; i < es.size(); ++i) {
        if (es[i].stack.empty()) continue;
        Object* owner = Object::Resolve(es[i].owner);
        if (!owner) {
            for (auto h : es[i].stack) h.destroy();
            es[i].stack.clear();
            continue;
        }
        Entry e = std::move(es[i]);
        es[i].stack.clear();
        bool alive = Advance(e);
        if (!alive) {
            for (auto h : e.stack) h.destroy();
            e.stack.clear();
        }
        es[i] = std::move(e);
    }
    es.erase(std::remove_if(es.begin(), es.end(), [](const Entry& e) { return e.stack.empty(); }), es.end());

    auto& ds = delayed();
    for (size_t i = 0; i < ds.size(); ++i) {
        if (!ds[i].fn) continue;
        if (!Object::Resolve(ds[i].owner)) {
            ds[i].fn = nullptr;
            continue;
        }
        if (Time::timeAsDouble + kTimeSlack < ds[i].due) continue;
        auto fn = ds[i].fn;
        if (ds[i].repeat > 0)
            ds[i].due += ds[i].repeat;
        else
            ds[i].fn = nullptr;
        fn();
    }
    ds.erase(std::remove_if(ds.begin(), ds.end(), [](const Delayed& d) { return !d.fn; }), ds.end());
}

void Scheduler::Clear() {
    for (auto& e : entries())
        for (auto h : e.stack) h.destroy();
    entries().clear();
    delayed().clear();
}

size_t Scheduler::CoroutineCount() { return entries().size(); }

}  // namespace engine
