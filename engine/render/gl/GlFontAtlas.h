#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "GlApi.h"

namespace engine {

class Font;

/// Signed-distance glyphs of one font in one texture, rasterised on first use with
/// stb_truetype. Distances make text crisp at every size and give outlines and bold for free.
/// Glyph metrics are in ems (y up from the baseline). Lives in the Font's rendererData slot,
/// so it is shared by every text of that font and freed with the font.
class GlFontAtlas {
public:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad in ems around the pen position
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 at the top edge (y1)
        float advance = 0;
        bool visible = false;
    };

    /// The atlas of a font (Font::Default() for null); nullptr when no font file can be read.
    static GlFontAtlas* For(const Font* font);
    ~GlFontAtlas();

    /// The glyph of a code point; missing ones fall back to '?'.
    const Glyph& Get(uint32_t codepoint);
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    /// Width of a run of UTF-8 text in ems.
    float Measure(std::string_view text);
    /// The distance the SDF spans on each side of the edge, in ems.
    float spreadEm() const { return spreadEm_; }
    /// The GL texture, uploaded again when glyphs were added. Call with the context current.
    GLuint Texture();

    /// Whether the glyphs came from the cache folder (a file an earlier start wrote).
    bool loadedFromCache() const { return loadedFromCache_; }

    /// Writes the glyphs every atlas has made since it last wrote them (the renderer does on
    /// closing: glyphs made in the last second of a run would otherwise be made again next time).
    static void SaveAllCaches();

    /// The atlases' settings, as a fresh process has them; ResetState puts them back with `= {}`.
    struct State {
        /// Where atlases keep the glyphs they have made, one file per font, for the next start
        /// (the game's data folder); empty keeps nothing.
        std::string cacheFolder;
    };
    static State state;
    static constexpr std::string& cacheFolder = state.cacheFolder;
    /// The renderer module's part of the process reset, which the engine's reset cannot reach
    /// (the renderer is a backend the program picks). Its owner calls it once the renderer is
    /// gone: the renderer writes the glyph caches as it closes.
    static void ResetState() { state = {}; }

private:
    GlFontAtlas() = default;
    bool Init(const std::vector<unsigned char>& data);
    bool Rasterise(uint32_t codepoint, Glyph& out);
    /// The advance of a code point in ems, without making its glyph.
    float Advance(uint32_t codepoint);
    void EnsureRows(int rows);
    int UsedRows() const;
    std::string CachePath() const;
    void LoadCache();
    void SaveCacheWhenDue();
    void SaveCache();
    static std::vector<GlFontAtlas*>& Live();

    std::shared_ptr<void> info_;  // stbtt_fontinfo
    const std::vector<unsigned char>* data_ = nullptr;
    uint64_t fontHash_ = 0;  // of data_, worked out once
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::vector<uint8_t> pixels_;
    int size_ = 1024;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    float scale_ = 1, ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0, spreadEm_ = 0.1f;
    GLuint texture_ = 0;
    uint64_t textureGeneration_ = 0;
    bool dirty_ = true, full_ = false, loadedFromCache_ = false;
    size_t savedGlyphs_ = 0;
    double lastSave_ = -1e9;
};

inline GlFontAtlas::State GlFontAtlas::state;

}  // namespace engine
