/*
 * Holds the scenes and the work queued against them in one process-wide State that the static
 * functions share. During a frame, destroys are queued as handles and loads as a build index or an
 * AsyncOperation. EndOfFrame then works through them in a fixed order: due timed destroys, pending
 * destroys, list compaction, background loads, and the plain load last. Every load goes through
 * PerformLoad, which replaces the active scene and leaves the persistent one alone.
 */
#include "SceneManager.h"

#include <map>

#include "Log.h"
#include "Scheduler.h"
#include "Time.h"

namespace engine {

namespace {
struct SceneInfo {
    std::string name;
    SceneManager::Builder builder;
};
struct State {
    std::map<int, SceneInfo> registry;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    // Handles, not pointers: an object queued here may be freed before its turn, as a child is
    // with its parent, and its handle then no longer resolves.
    std::vector<ObjectHandle> pendingDestroy;
    struct Timed {
        ObjectHandle h;
        double due;
    };
    std::vector<Timed> timedDestroy;
    // -1 means no load is waiting. A second LoadScene in the same frame overwrites the first, so
    // the last request wins.
    int pendingLoad = -1;
    std::vector<std::shared_ptr<AsyncOperation>> async;
    // What LoadedScenes hands out, refilled in place on every call.
    std::vector<Scene*> loaded;
};
// The state is asked for several hundred thousand times a run: after the first call it is one
// load and a test instead of a call through a guarded static.
State* live = nullptr;
[[gnu::noinline]] State& Make() {
    static State s;
    // Refill lists at most two scenes, so it never has to grow the vector.
    s.loaded.reserve(2);
    live = &s;
    return s;
}
inline State& st() { return live ? *live : Make(); }
}  // namespace

void SceneManager::RegisterScene(int buildIndex, const std::string& name, Builder builder) {
    st().registry[buildIndex] = {name, std::move(builder)};
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(st().registry.size()); }

namespace {
// The rare paths, out of line so that the common ones stay short.
[[gnu::noinline]] Scene& MakeUntitled(State& s) {
    s.active = std::make_unique<Scene>(-1, "Untitled");
    return *s.active;
}
[[gnu::noinline]] const std::vector<Scene*>& Refill(State& s, Scene* active, Scene* persistent) {
    std::vector<Scene*>& r = s.loaded;
    r.clear();
    r.push_back(active);
    if (persistent) r.push_back(persistent);
    return r;
}
}  // namespace

Scene& SceneManager::GetActiveScene() {
    State& s = st();
    return s.active ? *s.active : MakeUntitled(s);
}

const std::vector<Scene*>& SceneManager::LoadedScenes() {
    // Refilled in place when needed: asked for several times a frame, it must not allocate.
    State& s = st();
    Scene* active = s.active ? s.active.get() : &MakeUntitled(s);
    Scene* persistent = s.persistent.get();
    const std::vector<Scene*>& r = s.loaded;
    // Mostly the same two as last time: then there is nothing to refill.
    if (r.size() == (persistent ? 2u : 1u) && r[0] == active && (!persistent || r[1] == persistent)) return r;
    return Refill(s, active, persistent);
}

void SceneManager::LoadScene(int buildIndex) {
    if (!st().registry.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return;
    }
    st().pendingLoad = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = buildIndex;
    if (!st().registry.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        // Handed back already finished and never queued, so a caller waiting on isDone isn't
        // stuck.
        op->isDone = true;
        op->progress = 1.0f;
        return op;
    }
    st().async.push_back(op);
    return op;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    GameObject* root = go->transform()->root()->gameObject();
    if (!st().persistent) st().persistent = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
    if (root->scene() == st().persistent.get()) return;
    root->scene()->MoveTo(root, *st().persistent);
}

void SceneManager::ScheduleDestroy(Object* obj, float delay) {
    // A delayed destroy leaves destroyRequested_ unset, so an immediate one can still overtake it;
    // the timed entry then resolves to nothing.
    if (delay > 0.0f) {
        st().timedDestroy.push_back({obj->handle(), Time::timeAsDouble + delay});
        return;
    }
    if (obj->destroyRequested()) return;
    obj->destroyRequested_ = true;
    st().pendingDestroy.push_back(obj->handle());
}

void SceneManager::EndOfFrame() {
    State& s = st();
    // The slack absorbs rounding in the clock: with due at 2.0 and the clock at 1.9999999, the
    // destroy fires now, not a frame later. Fired entries join pendingDestroy, which is drained
    // below in this same call.
    for (auto& t : s.timedDestroy)
        if (Time::timeAsDouble + 1e-6 >= t.due) {
            if (Object* o = Object::Resolve(t.h)) ScheduleDestroy(o, 0.0f);
            t.h = {};
        }
    std::erase_if(s.timedDestroy, [](const State::Timed& t) { return t.h.generation == 0; });

    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!s.pendingDestroy.empty()) {
        std::vector<ObjectHandle> batch;
        // Swapped out because freeing can push onto pendingDestroy, which would upset a loop over
        // it. If A's OnDestroy destroys B, B lands in the next batch.
        batch.swap(s.pendingDestroy);
        for (ObjectHandle h : batch) {
            Object* o = Object::Resolve(h);
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                go->scene()->FreeObject(go);
            else if (auto* c = dynamic_cast<Component*>(o)) {
                if (dynamic_cast<Transform*>(c)) {
                    Log::Error("A Transform cannot be destroyed; destroy its GameObject instead");
                    continue;
                }
                c->gameObject()->scene()->FreeComponent(c);
            }
        }
    }
    for (Scene* sc : LoadedScenes()) sc->Compact();

    // A background load takes at least two calls: the first raises progress to 0.9, a later one
    // switches scenes. It also waits while a plain load is pending.
    for (auto& op : s.async) {
        if (op->isDone) continue;
        if (op->progress < 0.9f)
            op->progress = 0.9f;  // loading itself is instant here
        else if (op->allowSceneActivation && s.pendingLoad < 0) {
            PerformLoad(op->buildIndex);
            op->progress = 1.0f;
            op->isDone = true;
        }
    }
    std::erase_if(s.async, [](auto& op) { return op->isDone; });

    if (s.pendingLoad >= 0) {
        // Cleared before loading, so that a LoadScene made by the builder or an Awake is kept for
        // the next frame's end.
        int idx = s.pendingLoad;
        s.pendingLoad = -1;
        PerformLoad(idx);
    }
}

void SceneManager::PerformLoad(int buildIndex) {
    State& s = st();
    auto it = s.registry.find(buildIndex);
    if (it == s.registry.end()) return;
    // The old scene stays in s.active while its objects are destroyed, so GetActiveScene still
    // answers with it during their OnDestroy.
    if (s.active) s.active->DestroyAll();
    s.active = std::make_unique<Scene>(buildIndex, it->second.name);
    Scene& scene = *s.active;
    scene.BeginBuild();
    it->second.builder(scene);
    scene.EndBuild();
}

void SceneManager::LoadSceneImmediate(int buildIndex) { PerformLoad(buildIndex); }

void SceneManager::Shutdown() {
    State& s = st();
    Scheduler::Clear();
    if (s.active) s.active->DestroyAll();
    if (s.persistent) s.persistent->DestroyAll();
    s.active.reset();
    s.persistent.reset();
    // Emptied after DestroyAll, since OnDestroy callbacks may have queued more.
    s.pendingDestroy.clear();
    s.timedDestroy.clear();
    s.async.clear();
    s.pendingLoad = -1;
    s.registry.clear();
}

}  // namespace engine
