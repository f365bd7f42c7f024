#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

/// What a cast from Component to one type gave, for each most-derived type it met: the offset
/// from the Component part to the target part, or kNone. A most-derived type fixes that offset,
/// so after the first cast of a type the answer is one table lookup instead of a walk through
/// the type's bases with a string compare per step. Constant-initialised and never freed, so it
/// works in any static's constructor or destructor; the game's objects live on one thread.
class CastMemo {
public:
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;

    /// The stored offset for `type`, or nullptr when this type was not cast yet.
    const std::ptrdiff_t* Find(const std::type_info* type) const {
        if (!slots_) return nullptr;
        for (size_t i = Home(type);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.type == type) return &s.offset;
            if (!s.type) return nullptr;
        }
    }
    void Insert(const std::type_info* type, std::ptrdiff_t offset);

private:
    struct Slot {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    size_t Home(const std::type_info* type) const {
        // Fibonacci hashing of the address; type_info objects sit at least 8 bytes apart.
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> 32) & mask_;
    }

    Slot* slots_ = nullptr;
    size_t mask_ = 0;
    size_t used_ = 0;
};

}  // namespace engine
