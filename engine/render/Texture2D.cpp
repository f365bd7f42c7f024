/*
 * Stores colours as bytes, four per pixel, and puts off a painter's work until the first access.
 * Pixel reads and writes run a waiting painter before touching the buffer. Writes leave the
 * version alone, so Apply must follow them to bring a new upload.
 */
#include "Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// A size below 1 becomes 1, and the pixels start opaque white.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), rgba_(static_cast<size_t>(width_) * height_ * 4, 255) {}

std::shared_ptr<Texture2D> Texture2D::CreatePainted(int width, int height, std::function<void(Texture2D&)> paint) {
    auto tex = Create(width, height);
    tex->paint_ = std::move(paint);
    return tex;
}

void Texture2D::PaintNow() const {
    // Taken out first: the painter writes through SetPixel, which must not paint again.
    auto paint = std::move(paint_);
    // A moved-from std::function may still hold a target; without this line SetPixel could enter
    // here again.
    paint_ = nullptr;
    paint(const_cast<Texture2D&>(*this));
}

void Texture2D::SetPixel(int x, int y, Rgba c) {
    if (paint_) PaintNow();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    rgba_[i] = ToByte(c.r);
    rgba_[i + 1] = ToByte(c.g);
    rgba_[i + 2] = ToByte(c.b);
    rgba_[i + 3] = ToByte(c.a);
}

Rgba Texture2D::GetPixel(int x, int y) const {
    if (paint_) PaintNow();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgba::clear();
    size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    return {rgba_[i] / 255.0f, rgba_[i + 1] / 255.0f, rgba_[i + 2] / 255.0f, rgba_[i + 3] / 255.0f};
}

void Texture2D::SetPixels(const std::vector<Rgba>& pixels) {
    if (paint_) PaintNow();
    // Surplus colours are dropped; a short list leaves the remaining pixels as they were.
    size_t n = std::min(pixels.size(), static_cast<size_t>(width_) * height_);
    for (size_t i = 0; i < n; ++i) SetPixel(static_cast<int>(i % width_), static_cast<int>(i / width_), pixels[i]);
}

}  // namespace engine
