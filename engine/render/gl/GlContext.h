#pragma once
#include <cstdint>

namespace engine {

/// Which GL context the renderer's objects belong to. Every GPU object cached on an asset
/// (mesh buffers, textures, glyph atlases) remembers the generation it was made in; when the
/// context is replaced (a second window, a test after another) the stale ids are remade
/// rather than used, and when no context is live the caches free nothing on the GPU.
struct GlContext {
    /// Bumped by each GlRenderer at construction.
    static inline uint64_t generation = 0;
    /// True while a GlRenderer (and so its context) exists.
    static inline bool live = false;
};

}  // namespace engine
