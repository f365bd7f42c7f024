#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Rgba.h"

namespace engine {

/// A picture in memory (RGBA, 8 bits a channel, row 0 at the bottom), made by code - gradient
/// backgrounds, icons, glyph sheets. Shared by holders through shared_ptr; a backend uploads it
/// again whenever version() changes.
class Texture2D {
public:
    enum class Filter { Point, Bilinear };
    enum class Wrap { Clamp, Repeat };

    Texture2D(int width, int height);
    static std::shared_ptr<Texture2D> Create(int width, int height) {
        return std::make_shared<Texture2D>(width, height);
    }
    /// A texture whose pixels paint(texture) writes the first time anyone reads or writes them
    /// (a backend uploading it included): pictures made for every variant at start-up cost
    /// nothing until one is shown, and a headless run shows none.
    static std::shared_ptr<Texture2D> CreatePainted(int width, int height, std::function<void(Texture2D&)> paint);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Out-of-range coordinates are ignored on write and read as clear.
    void SetPixel(int x, int y, Rgba c);
    Rgba GetPixel(int x, int y) const;
    void SetPixels(const std::vector<Rgba>& pixels);
    /// Marks the pixels as changed so the renderer uploads them again.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }
    const std::vector<uint8_t>& rgba() const {
        if (paint_) PaintNow();
        return rgba_;
    }
    std::vector<uint8_t>& mutableRgba() {
        if (paint_) PaintNow();
        return rgba_;
    }
    /// True once the pixels exist (always, unless made by CreatePainted and not yet touched).
    bool painted() const { return !paint_; }

    Filter filterMode = Filter::Bilinear;
    Wrap wrapMode = Wrap::Clamp;
    /// A slot for the renderer's copy of the pixels (a GL texture).
    mutable std::shared_ptr<void> rendererData;

private:
    void PaintNow() const;

    int width_, height_;
    // The pixels are the texture's value: painting them late changes no observable state.
    mutable std::vector<uint8_t> rgba_;
    mutable std::function<void(Texture2D&)> paint_;
    uint64_t version_ = 1;
};

}  // namespace engine
