/*
 * Holds an object's components and carries changes of its active state down to them and to its
 * children. SetActive and reparenting both end in RefreshHierarchyActive, which recomputes the
 * state from the object's own flag and its parent's. While the scene is building, the state is
 * still updated but no callbacks run. The Transform is always component 0, so the activation loops
 * start at 1.
 */
#include "GameObject.h"

#include <algorithm>

#include "Log.h"
#include "Scene.h"
#include "SceneManager.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {
    // Wired by hand instead of through Attach, so the Transform is neither registered with the
    // scene nor activated here.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->transform_ = t.get();
    transform_ = t.get();
    components_.push_back(std::move(t));
    NoteStructureChange();
}

GameObject::~GameObject() {
    // Components go first, newest first, so that a component's destructor still sees its object.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
    NoteStructureChange();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : &SceneManager::GetActiveScene();
    GameObject* go = scene->NewObject(name);
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    c->transform_ = transform_;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    NoteStructureChange();
    scene_->RegisterComponent(raw);
    // On an inactive object or during building, Awake waits for a later ActivateComponents.
    if (activeInHierarchy_ && !scene_->building()) raw->Activate();
}

void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
    NoteStructureChange();
}

void GameObject::ActivateComponents() {
    // Index loop: Awake may add components.
    for (size_t i = 1; i < components_.size(); ++i) {
        // A callback of an earlier component may have deactivated the object; the rest then wait
        // for the next activation.
        if (!activeInHierarchy_) return;
        Component* c = components_[i].get();
        if (!c->destroyRequested()) c->Activate();
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchyActive(!scene_->building());
}

void GameObject::OnParentChanged() { RefreshHierarchyActive(!scene_->building()); }

void GameObject::RefreshHierarchyActive(bool notify) {
    Transform* p = transform_->parent();
    // A child with its own flag on under an inactive parent gets false here, and true once the
    // walk from that parent reaches it again.
    bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        // Stored before any callback, so a nested SetActive compares against the new state instead
        // of repeating this change.
        activeInHierarchy_ = now;
        NoteStructureChange();
        if (notify) {
            if (now)
                ActivateComponents();
            else
                for (size_t i = 1; i < components_.size(); ++i) components_[i]->Deactivate(true);
        }
    }
    if (!notify) {
        // No callback runs, so nothing can reparent the children under the walk.
        for (Transform* c : transform_->children()) c->gameObject()->RefreshHierarchyActive(false);
        return;
    }
    // Copy: a callback may reparent children.
    std::vector<Transform*> kids = transform_->children();
    // The parent is read afresh in each call, so a child that a callback moved elsewhere gets its
    // state from its new parent.
    for (Transform* c : kids) c->gameObject()->RefreshHierarchyActive(notify);
}

GameObject* GameObject::Find(const std::string& n) {
    // With several matches, the first in scene order, then object order, wins.
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& o : s->objects())
            if (o->activeInHierarchy_ && !o->destroyRequested() && o->name == n) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& t) {
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& o : s->objects())
            if (o->activeInHierarchy_ && !o->destroyRequested() && o->tag == t) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) {
    std::vector<GameObject*> r;
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& o : s->objects())
            if (o->activeInHierarchy_ && !o->destroyRequested() && o->tag == t) r.push_back(o.get());
    return r;
}

}  // namespace engine
