#include "Object.h"

#include "Scene.h"
#include "SceneManager.h"

namespace engine {

namespace {
struct Registry {
    std::vector<ObjectSlot> slots{ObjectSlot{}};  // slot 0 is never used
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
// Every object's birth and death asks for the registry: after the first, one load and a test
// instead of a call through a guarded static.
Registry* live = nullptr;
[[gnu::noinline]] Registry& Make() {
    static Registry r;
    live = &r;
    return r;
}
inline Registry& registry() { return live ? *live : Make(); }
}  // namespace

Object::Object() {
    Registry& r = registry();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(ObjectSlot{});
        slots_ = r.slots.data();
        slotCount_ = r.slots.size();
    }
    r.slots[index].obj = this;
    handle_ = {index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = registry();
    ObjectSlot& s = r.slots[handle_.index];
    s.obj = nullptr;
    ++s.generation;
    r.freeList.push_back(handle_.index);
    --r.live;
}

size_t Object::LiveCount() { return registry().live; }

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    SceneManager::ScheduleDestroy(obj, delay);
}

}  // namespace engine
