#pragma once
// Every scene thing (game object, component) is an Object with a slot in one registry.
// Handles ({index, generation}) into that registry are what Ref<T> stores, so a reference to
// a freed object reads as null instead of dangling.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A registry slot address. Generation 0 never names a live object.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

class Object;
/// One registry slot: the object living there and the generation its handles must carry.
struct ObjectSlot {
    Object* obj = nullptr;
    uint32_t generation = 1;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Stable for the object's life; never reused by a later object.
    ObjectHandle handle() const { return handle_; }
    /// Unique id for logs and ordering (index and generation combined).
    uint64_t id() const { return (uint64_t(handle_.generation) << 32) | handle_.index; }
    /// True once Destroy was called; the object is freed at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

    /// Looks a handle up; nullptr when its object has been freed. Inline: every Ref read
    /// comes through here, hundreds of times a step.
    static Object* Resolve(ObjectHandle h) {
        if (h.generation == 0 || h.index >= slotCount_) return nullptr;
        const ObjectSlot& s = slots_[h.index];
        return s.generation == h.generation ? s.obj : nullptr;
    }
    /// Marks a game object (with its children) or a component for destruction at the end of
    /// the frame, or after delay seconds of scaled time. Null is ignored.
    static void Destroy(Object* obj, float delay = 0.0f);
    /// Number of live objects, for leak checks in tests.
    static size_t LiveCount();

protected:
    friend class Scene;
    friend class SceneManager;
    bool destroyRequested_ = false;

private:
    // The registry's slots as Resolve reads them (kept by the constructor whenever the
    // registry grows; plain values, so they are set before any object can exist).
    static inline const ObjectSlot* slots_ = nullptr;
    static inline size_t slotCount_ = 0;
    ObjectHandle handle_;
};

}  // namespace engine
