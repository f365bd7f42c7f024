#include "Scene.h"

#include <algorithm>

#include "Time.h"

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

void Scene::RegisterComponent(Component* c) {
    c->sceneSlot_ = static_cast<int>(components_.size());
    components_.push_back(c);
}

void Scene::UnregisterComponent(Component* c) {
    if (c->sceneSlot_ >= 0 && c->sceneSlot_ < static_cast<int>(components_.size()) &&
        components_[static_cast<size_t>(c->sceneSlot_)] == c)
        components_[static_cast<size_t>(c->sceneSlot_)] = nullptr;
    c->sceneSlot_ = -1;
    needsCompact_ = true;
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
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->started() && c->awoken() && c->isActiveAndEnabled()) c->RunStart();
    }
}

void Scene::RunFixedUpdate() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started() && c->isActiveAndEnabled()) c->FixedUpdate();
    }
}

void Scene::RunUpdate() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started() && c->isActiveAndEnabled()) c->Update();
    }
}

void Scene::RunLateUpdate() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started() && c->isActiveAndEnabled()) c->LateUpdate();
    }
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
    // Children first, so no transform outlives its parent's memory by a moment.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* go = *it;
        auto pos = std::find_if(objects_.begin(), objects_.end(), [go](auto& p) { return p.get() == go; });
        if (pos != objects_.end()) objects_.erase(pos);
    }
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
        }
    }
}

void Scene::DestroyAll() {
    while (!objects_.empty()) {
        GameObject* root = objects_.front()->transform()->root()->gameObject();
        FreeObject(root);
    }
    components_.clear();
}

void Scene::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    size_t w = 0;
    for (size_t r = 0; r < components_.size(); ++r) {
        Component* c = components_[r];
        if (!c) continue;
        c->sceneSlot_ = static_cast<int>(w);
        components_[w++] = c;
    }
    components_.resize(w);
}
