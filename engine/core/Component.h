#pragma once
#include <functional>
#include <string>

#include "Object.h"

namespace engine {

// Only the files that write or start coroutines include Coroutine.h (and <coroutine>).
class Coroutine;
class GameObject;
class Transform;
class Collider;
class Collision;

/// Base of every behaviour. Owned by its GameObject; the moments below are called by the
/// engine in the frame order of the runtime. Override what you need.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    /// The owning object; valid for the component's whole life.
    GameObject* gameObject() const { return gameObject_; }
    /// The owner's transform; asked for millions of times a run, so kept here and read inline.
    Transform* transform() const { return transform_; }
    /// Shorthand for the owner's name and tag.
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    /// Enables or disables the per-frame moments; OnEnable/OnDisable follow when the object is
    /// active. A disabled component still receives contacts.
    void SetEnabled(bool e);
    /// Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Moments.
    /// Once, when the object is first active (also for disabled components).
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before the first Update of an enabled component.
    virtual void Start() {}
    // The base versions note that they were not overridden, so the scene stops calling them.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    /// Every physics step, before the world is stepped.
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnCollisionExit(Collision&) {}
    virtual void OnDisable() {}
    /// At destruction, for components that had awoken.
    virtual void OnDestroy() {}

    // Coroutines and delayed calls belong to this component.
    /// Runs the coroutine up to its first wait now; returns an id for StopCoroutine.
    int StartCoroutine(Coroutine&& co);
    void StopCoroutine(int id);
    void StopAllCoroutines();
    /// Calls fn after delay seconds of scaled time (and every repeat seconds when repeat > 0).
    int Invoke(std::function<void()> fn, float delay, float repeatRate = -1.0f);
    void CancelInvoke();
    bool IsInvoking() const;

    // Engine bookkeeping, used by GameObject and the runtime.
    bool started() const { return started_; }
    /// Resting from Update (see RestUpdate).
    bool updateResting() const { return restUpdate_; }
    bool awoken() const { return awoken_; }
    void RunStart();
    void Activate();
    void Deactivate(bool stopCoroutines);

protected:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's, set with gameObject_

    /// A component whose Update (LateUpdate) has nothing to do until something calls on it may
    /// rest: the scene passes over it each frame without calling it, in its place in the order,
    /// until it is woken with false. Only for a moment that would change nothing while resting.
    void RestUpdate(bool resting) {
        if (restUpdate_ != resting) Rest(restUpdate_, resting);
    }
    void RestLateUpdate(bool resting) {
        if (restLateUpdate_ != resting) Rest(restLateUpdate_, resting);
    }

private:
    // Sets a resting flag and tells the scene, which keeps a copy beside its per-moment lists.
    void Rest(bool& flag, bool resting);
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableSent_ = false;
    int sceneSlot_ = -1;  // index in the scene's component list
    // Indices in the scene's per-moment lists; -1 once dropped from one.
    int startSlot_ = -1, updateSlot_ = -1, lateSlot_ = -1, fixedSlot_ = -1;
    bool noUpdate_ = false, noLateUpdate_ = false, noFixedUpdate_ = false;
    bool restUpdate_ = false, restLateUpdate_ = false;
};

}  // namespace engine
