#pragma once
#include <vector>

#include "SceneManager.h"

namespace engine {

/// The first component of type T on an active object (or any object with includeInactive),
/// searching every loaded scene in creation order.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& o : s->objects()) {
            if (o->destroyRequested() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->template GetComponent<T>()) return t;
        }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> r;
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& o : s->objects()) {
            if (o->destroyRequested() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (T* t : o->template GetComponents<T>()) r.push_back(t);
        }
    return r;
}

}  // namespace engine
