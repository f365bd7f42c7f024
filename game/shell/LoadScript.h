#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
struct AsyncOperation;
}  // namespace engine

using engine::AsyncOperation;
using engine::Component;
using engine::Coroutine;
using engine::GameObject;
using engine::Ref;

/// The loading scene's controller: shows the loading screen of the configured publisher
/// variant, starts the background load of the game scene half a second (game time) after its
/// creation, feeds the loading bar, and once the load waits for activation and no start-up
/// operation is pending, switches to the game scene behind the fade. Owned by its object.
class LoadScript : public Component {
public:
    /// The process-wide values below, at a fresh start; Reset puts them back with `= {}`.
    struct State {
        int maxOperation = 0;
        float loadProgress = 0.0f;
    };
    static State state;

    /// The loading screen's look per publisher variant; set by the scene builder.
    Ref<GameObject> quinto, drovik, selmar, pavrel;

    /// Start-up operations still pending (start-up work, fades, an open privacy dialog). The
    /// switch waits while it is above 0; it may fall below 0, which counts as none pending.
    static constexpr int& maxOperation = state.maxOperation;
    /// Load progress for the loading bar, 0 to 1 (1 while the load waits for activation).
    static constexpr float& loadProgress = state.loadProgress;

    /// True while the background load is under way.
    bool startLoad = false;
    /// The engine's handle of the background load; shared with the engine's load queue.
    std::shared_ptr<AsyncOperation> asyncLoad;

    /// At creation: the variant switch, then StartLoad after 0.5 s of game time.
    void Awake() override;
    /// Each frame while loading: progress, the pending count, and the switch when allowed.
    void Update() override;

    /// Process state back to a fresh start (between tests).
    static void Reset() { state = {}; }

private:
    void StartLoad();
    Coroutine LoadAsyncScene();
    void Load();
    int loggedOperations_ = 0;
    bool logged_ = false;
};

inline LoadScript::State LoadScript::state;
