#include "CastMemo.h"

namespace engine {

void CastMemo::Insert(const std::type_info* type, std::ptrdiff_t offset) {
    // Half full at most, so a lookup that misses stops soon at an empty slot.
    if (!slots_ || 2 * (used_ + 1) > mask_ + 1) {
        Slot* old = slots_;
        size_t oldSize = old ? mask_ + 1 : 0;
        size_t size = old ? 2 * oldSize : 16;
        slots_ = new Slot[size]();
        mask_ = size - 1;
        for (size_t i = 0; i < oldSize; ++i)
            if (old[i].type) {
                size_t j = Home(old[i].type);
                while (slots_[j].type) j = (j + 1) & mask_;
                slots_[j] = old[i];
            }
        delete[] old;
    }
    size_t i = Home(type);
    while (slots_[i].type && slots_[i].type != type) i = (i + 1) & mask_;
    if (!slots_[i].type) ++used_;
    slots_[i] = {type, offset};
}

}  // namespace engine
