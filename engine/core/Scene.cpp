#include "Scene.h"

#include <algorithm>

#include "Time.h"

namespace engine {

Scene::~Scene() { DestroyAll(); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> r;
    for (auto& o : objects_)
        if (!o->transform()->parent()) r.push_back(o.get());
    return r;
}

GameObject* Scene::NewObject(const std::string& name) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, name)));
    GameObject* go = objects_.back().get();
    if (building()) builtObjects_.push_back(go);
    return go;
}

namespace {
void Add(std::vector<Component*>& list, int& slot, Component* c) {
    slot = static_cast<int>(list.size());
    list.push_back(c);
}
// True when it left a hole.
bool Drop(std::vector<Component*>& list, int& slot, Component* c) {
    bool hole = slot >= 0 && slot < static_cast<int>(list.size()) && list[static_cast<size_t>(slot)] == c;
    if (hole) list[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    return hole;
}
void Squeeze(std::vector<Component*>& list, int Component::*slot) {
    // Everything before the first hole already sits at its slot.
    size_t w = 0;
    while (w < list.size() && list[w]) ++w;
    for (size_t r = w; r < list.size(); ++r) {
        Component* c = list[r];
        if (!c) continue;
        c->*slot = static_cast<int>(w);
        list[w++] = c;
    }
    list.resize(w);
}
}  // namespace

void Scene::RegisterComponent(Component* c) { Add(components_, c->sceneSlot_, c); }

void Scene::Enlist(Component* c) {
    if (!c->started_ && c->startSlot_ < 0) Add(startList_, c->startSlot_, c);
    if (!c->noUpdate_ && c->updateSlot_ < 0) Add(updateList_, c->updateSlot_, c);
    if (!c->noLateUpdate_ && c->lateSlot_ < 0) Add(lateList_, c->lateSlot_, c);
    if (!c->noFixedUpdate_ && c->fixedSlot_ < 0) Add(fixedList_, c->fixedSlot_, c);
}

uint8_t Scene::HoleBit(const std::vector<Component*>& list) const {
    if (&list == &components_) return 1;
    if (&list == &startList_) return 2;
    if (&list == &updateList_) return 4;
    if (&list == &lateList_) return 8;
    return 16;
}

void Scene::Delist(Component* c) {
    if (Drop(startList_, c->startSlot_, c)) holes_ |= HoleBit(startList_);
    if (Drop(updateList_, c->updateSlot_, c)) holes_ |= HoleBit(updateList_);
    if (Drop(lateList_, c->lateSlot_, c)) holes_ |= HoleBit(lateList_);
    if (Drop(fixedList_, c->fixedSlot_, c)) holes_ |= HoleBit(fixedList_);
}

void Scene::UnregisterComponent(Component* c) {
    if (Drop(components_, c->sceneSlot_, c)) holes_ |= HoleBit(components_);
    Delist(c);
}

void Scene::BeginBuild() { ++buildDepth_; }

void Scene::EndBuild() {
    if (--buildDepth_ > 0) return;
    std::vector<GameObject*> built;
    built.swap(builtObjects_);
    // Hierarchy activity was left unnotified during the build; settle it, then wake up.
    for (GameObject* go : built)
        if (!go->transform()->parent()) go->RefreshHierarchyActive(false);
    for (GameObject* go : built) {
        if (Object::Resolve(go->handle()) == nullptr) continue;
        if (go->activeInHierarchy() && !go->destroyRequested()) go->ActivateComponents();
    }
}

void Scene::RunStarts() {
    // Index loop without a size snapshot: components created in a Start also start now.
    for (size_t i = 0; i < startList_.size(); ++i) {
        Component* c = startList_[i];
        if (!c) continue;
        if (c->started_) {
            if (Drop(startList_, c->startSlot_, c)) holes_ |= HoleBit(startList_);
        } else if (c->awoken() && c->isActiveAndEnabled()) {
            if (Drop(startList_, c->startSlot_, c)) holes_ |= HoleBit(startList_);
            c->RunStart();
        }
    }
}

// One per-frame moment over its list; components that turn out not to override it leave the list.
// `resting` names the flag by which a component rests from this moment (null: none can).
template <class Call>
void Scene::RunMoment(std::vector<Component*>& list, int Component::*slot, bool Component::*none,
                      bool Component::*resting, Call call) {
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || (resting && c->*resting && passOverResting) || !c->started_ || !c->isActiveAndEnabled()) continue;
        call(c);
        if (c->*none && list[i] == c) {
            list[i] = nullptr;
            c->*slot = -1;
            holes_ |= HoleBit(list);
        }
    }
}

void Scene::RunFixedUpdate() {
    RunMoment(fixedList_, &Component::fixedSlot_, &Component::noFixedUpdate_, nullptr,
              [](Component* c) { c->FixedUpdate(); });
}

void Scene::RunUpdate() {
    RunMoment(updateList_, &Component::updateSlot_, &Component::noUpdate_, &Component::restUpdate_,
              [](Component* c) { c->Update(); });
}

void Scene::RunLateUpdate() {
    RunMoment(lateList_, &Component::lateSlot_, &Component::noLateUpdate_, &Component::restLateUpdate_,
              [](Component* c) { c->LateUpdate(); });
}

void Scene::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}

void Scene::FreeComponent(Component* c) {
    GameObject* go = c->gameObject();
    c->Deactivate(true);
    if (c->awoken()) c->OnDestroy();
    UnregisterComponent(c);
    go->RemoveComponent(c);
}

void Scene::FreeObject(GameObject* root) {
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    for (GameObject* go : all) {
        go->destroyRequested_ = true;
        for (size_t i = 1; i < go->components().size(); ++i) go->components()[i]->Deactivate(true);
    }
    for (GameObject* go : all)
        for (size_t i = 1; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (c->awoken()) c->OnDestroy();
        }
    root->transform()->DetachFromParent();
    for (GameObject* go : all)
        for (auto& c : go->components()) UnregisterComponent(c.get());
    // Out of the list in one pass (a level unload frees thousands of objects), then freed
    // children first, so no transform outlives its parent's memory by a moment. Each doomed
    // object carries its place in the subtree walk, so the pass needs no lookup.
    for (size_t i = 0; i < all.size(); ++i) all[i]->freeOrder_ = static_cast<int>(i);
    std::vector<std::unique_ptr<GameObject>> doomed(all.size());
    size_t w = 0, r = 0, found = 0;
    for (; r < objects_.size() && found < all.size(); ++r) {
        const int order = objects_[r]->freeOrder_;
        if (order >= 0) {
            doomed[static_cast<size_t>(order)] = std::move(objects_[r]);
            ++found;
        } else {
            objects_[w++] = std::move(objects_[r]);
        }
    }
    // A child parented into this subtree from another scene stays there, unmarked.
    if (found < all.size())
        for (size_t i = 0; i < all.size(); ++i)
            if (!doomed[i]) all[i]->freeOrder_ = -1;
    // Past the subtree's last object the rest only close up (a level's unload frees its roots
    // one by one, mostly from the front of the list).
    std::move(objects_.begin() + static_cast<std::ptrdiff_t>(r), objects_.end(),
              objects_.begin() + static_cast<std::ptrdiff_t>(w));
    objects_.resize(w + (objects_.size() - r));
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) it->reset();
}

void Scene::MoveTo(GameObject* root, Scene& target) {
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    for (GameObject* go : all) {
        auto pos = std::find_if(objects_.begin(), objects_.end(), [go](auto& p) { return p.get() == go; });
        if (pos == objects_.end()) continue;
        target.objects_.push_back(std::move(*pos));
        objects_.erase(pos);
        go->scene_ = &target;
        for (auto& c : go->components()) {
            if (c.get() == go->transform()) continue;
            UnregisterComponent(c.get());
            target.RegisterComponent(c.get());
            if (c->onEnableSent_) target.Enlist(c.get());
        }
    }
}

void Scene::DestroyAll() {
    while (!objects_.empty()) {
        GameObject* root = objects_.front()->transform()->root()->gameObject();
        FreeObject(root);
    }
    components_.clear();
    startList_.clear();
    updateList_.clear();
    lateList_.clear();
    fixedList_.clear();
}

void Scene::Compact() {
    if (!holes_) return;
    const uint8_t holes = holes_;
    holes_ = 0;
    if (holes & HoleBit(components_)) Squeeze(components_, &Component::sceneSlot_);
    if (holes & HoleBit(startList_)) Squeeze(startList_, &Component::startSlot_);
    if (holes & HoleBit(updateList_)) Squeeze(updateList_, &Component::updateSlot_);
    if (holes & HoleBit(lateList_)) Squeeze(lateList_, &Component::lateSlot_);
    if (holes & HoleBit(fixedList_)) Squeeze(fixedList_, &Component::fixedSlot_);
}

}  // namespace engine
