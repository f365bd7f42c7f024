/*
 * Hands each object a slot in one registry when it is constructed and takes the slot back when it
 * is destroyed, so a handle resolves only while slot and generation both match.
 */
#include "Object.h"

#include "Scene.h"
#include "SceneManager.h"

namespace engine {

namespace {
struct Slot {
    Object* obj = nullptr;
    uint32_t generation = 1;
};
struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

Object::Object() {
    Registry& r = registry();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[index].obj = this;
    handle_ = {index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = registry();
    Slot& s = r.slots[handle_.index];
    s.obj = nullptr;
    // Raising the generation retires old handles before the slot is reused: after slot 5 is freed
    // at generation 1, {5, 1} resolves to null and the next owner gets {5, 2}.
    ++s.generation;
    r.freeList.push_back(handle_.index);
    --r.live;
}

Object* Object::Resolve(ObjectHandle h) {
    // Slots start at generation 1, so a default handle fails here.
    if (h.generation == 0) return nullptr;
    Registry& r = registry();
    if (h.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[h.index];
    return s.generation == h.generation ? s.obj : nullptr;
}

size_t Object::LiveCount() { return registry().live; }

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    SceneManager::ScheduleDestroy(obj, delay);
}

}  // namespace engine
