#pragma once
#include <cstddef>
#include <vector>

namespace engine {

/// A list of pointers whose items keep their own index in it (a slot field, -1 while out), so
/// joining and leaving cost nothing whatever the list's length. Leaving moves the last item
/// into the gap: the order is not kept.
template <class T>
void JoinSlotList(std::vector<T*>& list, T* item, int T::*slot) {
    if (item->*slot >= 0) return;
    item->*slot = static_cast<int>(list.size());
    list.push_back(item);
}

template <class T>
void LeaveSlotList(std::vector<T*>& list, T* item, int T::*slot) {
    if (item->*slot < 0) return;
    T* last = list.back();
    list[static_cast<size_t>(item->*slot)] = last;
    last->*slot = item->*slot;
    list.pop_back();
    item->*slot = -1;
}

}  // namespace engine
