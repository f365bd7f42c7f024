#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameObject.h"

namespace engine {

/// A set of game objects that load and unload together. Owns its objects and drives the
/// per-frame moments of their components in creation order.
class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
    ~Scene();

    /// The switches below, at their defaults; Engine::ResetGlobals puts them back with `= {}`.
    struct Switches {
        bool passOverResting = true;
    };
    static Switches switches;
    /// False calls resting components every frame all the same: a test's way to show that
    /// resting changes nothing.
    static constexpr bool& passOverResting = switches.passOverResting;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> GetRootGameObjects() const;

    /// While a template or scene is being built, Awake and OnEnable wait for the end of the
    /// build, so that builders can fill fields first. Builds nest.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    // Frame moments, called by the runtime.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();

    /// Every live component (Transforms excluded), in creation order; entries may be null.
    const std::vector<Component*>& components() const { return components_; }

    // Engine bookkeeping.
    GameObject* NewObject(const std::string& name);
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    /// Puts an enabled, active component on the per-moment lists (and takes it off again).
    void Enlist(Component* c);
    void Delist(Component* c);
    /// A component began or stopped resting from Update or LateUpdate.
    void NoteResting(Component* c);
    /// Frees a destroyed object (and its children): OnDisable, OnDestroy, then memory.
    void FreeObject(GameObject* go);
    void FreeComponent(Component* c);
    /// Moves a root object and its children into another scene.
    void MoveTo(GameObject* root, Scene& target);
    /// Destroys every object (scene unload).
    void DestroyAll();
    void Compact();

private:
    template <class Call>
    void RunMoment(std::vector<Component*>& list, int Component::*slot, bool Component::*none,
                   std::vector<uint8_t>* passOver, Call call);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // Enabled components on active objects: who still needs Start, and who overrides each
    // per-frame moment. Entries are nulled when a component is disabled, deactivated or freed (or
    // turns out not to override the moment) and squeezed out at frame end.
    std::vector<Component*> startList_, updateList_, lateList_, fixedList_;
    // Beside the Update and LateUpdate lists, one byte per entry: 1 where the entry is a hole or
    // rests from that moment. A frame then skips eight resting entries with one read instead of
    // visiting each.
    std::vector<uint8_t> updatePassOver_, latePassOver_;
    std::vector<GameObject*> builtObjects_;
    int buildDepth_ = 0;
    // Which lists have holes to close, one bit each (see HoleBit): closing a list without any
    // would only walk it.
    uint8_t holes_ = 0;
    uint8_t HoleBit(const std::vector<Component*>& list) const;
};
inline Scene::Switches Scene::switches;

}  // namespace engine
