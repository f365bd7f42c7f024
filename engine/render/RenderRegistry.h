#pragma once
#include <cstddef>
#include <vector>

namespace engine {

/// The live instances of one drawable component type, for the renderer's per-frame walk
/// without searching the scenes. A component adds itself when constructed and removes itself
/// when destroyed (swap-remove, so the order is not the creation order after removals).
template <class T>
class RenderRegistry {
public:
    static std::vector<T*>& list() {
        static std::vector<T*> items;
        return items;
    }
    static void Add(T* t) { list().push_back(t); }
    static void Remove(T* t) {
        auto& v = list();
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == t) {
                v[i] = v.back();
                v.pop_back();
                return;
            }
    }
};

}  // namespace engine
