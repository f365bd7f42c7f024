#pragma once
#include <cstddef>
#include <unordered_map>

namespace engine {

/// The bytes of every texture the live GL context holds, by id: what a frame's textures cost
/// the GPU, for the renderer's counts. Each place that gives a texture its storage says so, and
/// each that deletes one takes it off; a new context starts with none.
struct GlTextureMemory {
    static void Set(unsigned id, size_t bytes) {
        if (id) sizes()[id] = bytes;
    }
    static void Forget(unsigned id) { sizes().erase(id); }
    static void Clear() { sizes().clear(); }
    static size_t Total() {
        size_t sum = 0;
        for (const auto& [id, bytes] : sizes()) sum += bytes;
        return sum;
    }

private:
    static std::unordered_map<unsigned, size_t>& sizes() {
        static std::unordered_map<unsigned, size_t> s;
        return s;
    }
};

}  // namespace engine
