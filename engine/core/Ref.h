#pragma once
#include <type_traits>

#include "Object.h"

namespace engine {

/// A weak reference to a scene object: reads as null once its target has been freed
/// (at the end of the frame in which it was destroyed). Copy freely; it owns nothing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) handle_ = static_cast<const Object*>(p)->handle();
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    /// The target, or nullptr when it is gone.
    T* get() const {
        Object* o = Object::Resolve(handle_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    Ref& operator=(T* p) {
        *this = Ref(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        handle_ = {};
        return *this;
    }
    void reset() { handle_ = {}; }

private:
    ObjectHandle handle_;
};

}  // namespace engine
