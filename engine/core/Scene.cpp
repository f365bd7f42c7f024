#include "Scene.h"

#include <algorithm>
#include <bit>
#include <cstring>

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
// The place of the hole it left, or -1.
int Drop(std::vector<Component*>& list, int& slot, Component* c) {
    int hole = slot >= 0 && slot < static_cast<int>(list.size()) && list[static_cast<size_t>(slot)] == c ? slot : -1;
    if (hole >= 0) list[static_cast<size_t>(hole)] = nullptr;
    slot = -1;
    return hole;
}
void Squeeze(std::vector<Component*>& list, int Component::*slot, std::vector<uint8_t>* passOver = nullptr) {
    // Everything before the first hole already sits at its slot.
    size_t w = 0;
    while (w < list.size() && list[w]) ++w;
    for (size_t r = w; r < list.size(); ++r) {
        Component* c = list[r];
        if (!c) continue;
        c->*slot = static_cast<int>(w);
        if (passOver) (*passOver)[w] = (*passOver)[r];
        list[w++] = c;
    }
    list.resize(w);
    if (passOver) passOver->resize(w);
}
// The first entry from i on (below n) that is neither a hole nor resting.
[[gnu::always_inline]] inline size_t NextAwake(const std::vector<uint8_t>& passOver, size_t i, size_t n) {
    const uint8_t* p = passOver.data();
    if constexpr (std::endian::native == std::endian::little) {
        // The bytes are 0 or 1: the low bit of each byte of ~w marks an entry to call.
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            if (uint64_t awake = ~w & 0x0101010101010101ull)
                return i + static_cast<size_t>(std::countr_zero(awake) >> 3);
        }
    }
    while (i < n && p[i]) ++i;
    return i;
}
}  // namespace

void Scene::RegisterComponent(Component* c) { Add(components_, c->sceneSlot_, c); }

void Scene::Enlist(Component* c) {
    if (!c->started_ && c->startSlot_ < 0) Add(startList_, c->startSlot_, c);
    if (!c->noUpdate_ && c->updateSlot_ < 0) {
        Add(updateList_, c->updateSlot_, c);
        updatePassOver_.push_back(c->restUpdate_);
    }
    if (!c->noLateUpdate_ && c->lateSlot_ < 0) {
        Add(lateList_, c->lateSlot_, c);
        latePassOver_.push_back(c->restLateUpdate_);
    }
    if (!c->noFixedUpdate_ && c->fixedSlot_ < 0) Add(fixedList_, c->fixedSlot_, c);
}

void Scene::NoteResting(Component* c) {
    if (c->updateSlot_ >= 0 && updateList_[static_cast<size_t>(c->updateSlot_)] == c)
        updatePassOver_[static_cast<size_t>(c->updateSlot_)] = c->restUpdate_;
    if (c->lateSlot_ >= 0 && lateList_[static_cast<size_t>(c->lateSlot_)] == c)
        latePassOver_[static_cast<size_t>(c->lateSlot_)] = c->restLateUpdate_;
}

uint8_t Scene::HoleBit(const std::vector<Component*>& list) const {
    if (&list == &components_) return 1;
    if (&list == &startList_) return 2;
    if (&list == &updateList_) return 4;
    if (&list == &lateList_) return 8;
    return 16;
}

void Scene::Delist(Component* c) {
    if (Drop(startList_, c->startSlot_, c) >= 0) holes_ |= HoleBit(startList_);
    if (int at = Drop(updateList_, c->updateSlot_, c); at >= 0) {
        holes_ |= HoleBit(updateList_);
        updatePassOver_[static_cast<size_t>(at)] = 1;
    }
    if (int at = Drop(lateList_, c->lateSlot_, c); at >= 0) {
        holes_ |= HoleBit(lateList_);
        latePassOver_[static_cast<size_t>(at)] = 1;
    }
    if (Drop(fixedList_, c->fixedSlot_, c) >= 0) holes_ |= HoleBit(fixedList_);
}

void Scene::UnregisterComponent(Component* c) {
    if (Drop(components_, c->sceneSlot_, c) >= 0) holes_ |= HoleBit(components_);
    Delist(c);
}

void Scene::BeginBuild() { ++buildDepth_; }

void Scene::EndBuild() {
    if (--buildDepth_ > 0) return;
    std::vector<GameObject*> built;
    // Swapping the list out first lets a wake-up callback open a build of its own without adding
    // to the list being walked.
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
            if (Drop(startList_, c->startSlot_, c) >= 0) holes_ |= HoleBit(startList_);
        } else if (c->awoken() && c->isActiveAndEnabled()) {
            if (Drop(startList_, c->startSlot_, c) >= 0) holes_ |= HoleBit(startList_);
            c->RunStart();
        }
    }
}

// One per-frame moment over its list; components that turn out not to override it leave the list.
// `passOver` marks the list's holes and resting entries (null: none can rest from this moment).
template <class Call>
void Scene::RunMoment(std::vector<Component*>& list, int Component::*slot, bool Component::*none,
                      std::vector<uint8_t>* passOver, Call call) {
    // Components enlisted during the moment wait for the next frame.
    const size_t n = list.size();
    auto leave = [&](Component* c, size_t i) {
        list[i] = nullptr;
        if (passOver) (*passOver)[i] = 1;
        c->*slot = -1;
        holes_ |= HoleBit(list);
    };
    if (passOver && passOverResting) {
        // The bytes are read afresh at each step: a call may put a component to rest, wake one
        // further on, or make a hole, and the list (with its bytes) may grow.
        for (size_t i = NextAwake(*passOver, 0, n); i < n; i = NextAwake(*passOver, i + 1, n)) {
            Component* c = list[i];
            // isActiveAndEnabled written out: a call per component per moment adds up.
            if (!c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
            call(c);
            if (c->*none && list[i] == c) leave(c, i);
        }
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        call(c);
        if (c->*none && list[i] == c) leave(c, i);
    }
}

void Scene::RunFixedUpdate() {
    RunMoment(fixedList_, &Component::fixedSlot_, &Component::noFixedUpdate_, nullptr,
              [](Component* c) { c->FixedUpdate(); });
}

void Scene::RunUpdate() {
    RunMoment(updateList_, &Component::updateSlot_, &Component::noUpdate_, &updatePassOver_,
              [](Component* c) { c->Update(); });
}

void Scene::RunLateUpdate() {
    RunMoment(lateList_, &Component::lateSlot_, &Component::noLateUpdate_, &latePassOver_,
              [](Component* c) { c->LateUpdate(); });
}

// Lists a parent before its children, an order FreeObject reverses when it releases memory.
void Scene::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}

void Scene::FreeComponent(Component* c) {
    GameObject* go = c->gameObject();
    c->Deactivate(true);
    if (c->awoken()) c->OnDestroy();
    // The lists hold raw pointers, so they must forget c before its object lets go of it.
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

// Hands over ownership object by object, leaving the hierarchy as it is. Slots index the lists of
// one scene, so each component leaves the old lists before it joins the new ones.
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
            // Only components that were already enabled go on the moment lists.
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
    updatePassOver_.clear();
    latePassOver_.clear();
}

void Scene::Compact() {
    if (!holes_) return;
    const uint8_t holes = holes_;
    holes_ = 0;
    if (holes & HoleBit(components_)) Squeeze(components_, &Component::sceneSlot_);
    if (holes & HoleBit(startList_)) Squeeze(startList_, &Component::startSlot_);
    if (holes & HoleBit(updateList_)) Squeeze(updateList_, &Component::updateSlot_, &updatePassOver_);
    if (holes & HoleBit(lateList_)) Squeeze(lateList_, &Component::lateSlot_, &latePassOver_);
    if (holes & HoleBit(fixedList_)) Squeeze(fixedList_, &Component::fixedSlot_);
}

}  // namespace engine
