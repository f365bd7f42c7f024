#pragma once
// Six numbers that travel together: a button's corner radii (background, back, front,
// icon-back) or its size record (background width, back width, front width, icon-back x, gloss
// half-width). Which meaning applies is up to the caller; unused fields stay 0.

namespace ui_kit {

struct DataBlock {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
    float e = 0.0f;
    float f = 0.0f;
};

}  // namespace ui_kit
