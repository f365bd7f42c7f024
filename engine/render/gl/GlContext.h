#pragma once
#include <cstdint>

namespace engine {

/// Which GL context the renderer's objects belong to. Every GPU object cached on an asset
/// (mesh buffers, textures, glyph atlases) remembers the generation it was made in; when the
/// context is replaced (a second window, a test after another) the stale ids are remade
/// rather than used, and when no context is live the caches free nothing on the GPU.
///
/// Not a setting: only the renderer writes it, opening a context at its construction and closing
/// it at its destruction, so no reset is needed. The generation never goes back, not even
/// between runs in one process: assets that outlive a renderer (fonts in their cache) keep the
/// ids of its context, and a repeated number would pass them for the next context's.
class GlContext {
public:
    /// The current (or last) context's number; 0 before the first renderer.
    static uint64_t generation() { return generation_; }
    /// True while a GlRenderer (and so its context) exists.
    static bool live() { return live_; }

private:
    friend class GlRenderer;
    static void Open() {
        ++generation_;
        live_ = true;
    }
    static void Close() { live_ = false; }

    static uint64_t generation_;
    static bool live_;
};

inline uint64_t GlContext::generation_ = 0;
inline bool GlContext::live_ = false;

}  // namespace engine
