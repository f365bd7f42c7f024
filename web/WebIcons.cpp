// Draws the web app's icons from the game's own icon art: the kit's restart arrow, the game's
// loop of run-and-try-again, in white on an orange rounded square. Used by web.sh:
//   web_icons OUT_FOLDER   writes icon-192.png and icon-512.png
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/ui_kit/IconArt.h"

namespace {
float Coverage(float distancePixels) { return std::clamp(0.5f - distancePixels, 0.0f, 1.0f); }

bool WriteIcon(const std::string& path, int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    const float s = static_cast<float>(size);
    // The art sits in the middle 62%, inside the safe circle of a maskable icon.
    const float art = 0.62f, margin = (1.0f - art) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fx = (x + 0.5f) / s, fy = 1.0f - (y + 0.5f) / s;
            // Rounded square, a fifth of the side for the corners.
            float r = 0.2f;
            float qx = std::fabs(fx - 0.5f) - 0.5f + r, qy = std::fabs(fy - 0.5f) - 0.5f + r;
            float box = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
            float back = Coverage(box * s);
            float ink = 0.0f;
            float ax = (fx - margin) / art, ay = (fy - margin) / art;
            if (ax >= -0.05f && ax <= 1.05f && ay >= -0.05f && ay <= 1.05f)
                ink = Coverage(ui_kit::IconArt::Distance(StandardAssets::UIIcon::Restart, ax, ay) * s * art);
            // Orange, a little lighter at the top.
            float top = fy;
            float br = 0.93f + 0.05f * top, bg = 0.40f + 0.10f * top, bb = 0.14f + 0.06f * top;
            uint8_t* o = &px[(static_cast<size_t>(y) * size + x) * 4];
            auto mix = [&](float a, float b) {
                return static_cast<uint8_t>(std::lround((a * (1 - ink) + b * ink) * 255));
            };
            o[0] = mix(br, 1.0f);
            o[1] = mix(bg, 1.0f);
            o[2] = mix(bb, 1.0f);
            o[3] = static_cast<uint8_t>(std::lround(back * 255));
        }
    return stbi_write_png(path.c_str(), size, size, 4, px.data(), size * 4) != 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: web_icons OUT_FOLDER\n");
        return 2;
    }
    std::string dir = argv[1];
    for (int size : {192, 512})
        if (!WriteIcon(dir + "/icon-" + std::to_string(size) + ".png", size)) {
            std::fprintf(stderr, "web_icons: cannot write %s/icon-%d.png\n", dir.c_str(), size);
            return 1;
        }
    return 0;
}
