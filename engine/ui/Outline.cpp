/*
 * Gives each copy its diagonal: bit 1 of i flips x, bit 0 flips y, and i wraps at 4.
 */
#include "Outline.h"

namespace engine {

Vec2 Outline::CopyOffset(int i) const {
    float x = effectDistance.x, y = effectDistance.y;
    switch (i & 3) {
        case 0:
            return {x, y};
        case 1:
            return {x, -y};
        case 2:
            return {-x, y};
        default:
            return {-x, -y};
    }
}

}  // namespace engine
