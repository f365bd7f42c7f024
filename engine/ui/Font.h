#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A font asset: a TrueType file and the metrics the layout uses. The renderer rasterises the
/// glyphs from data(); headless layout (best fit, preferred sizes) uses a simple metric model
/// (every glyph advances averageAdvanceEm of the size) unless the renderer fills asciiAdvanceEm
/// with the real advances. Shared (shared_ptr) by every text that uses it; lives as long as
/// its last holder.
class Font {
public:
    std::string familyName;
    std::string path;
    bool bold = false;
    float averageAdvanceEm = 0.55f;
    /// Distance between baselines of single-spaced lines, in ems.
    float lineHeightEm = 1.2f;
    /// Optional per-character advances for codes 0..127, in ems (empty: the average is used).
    std::vector<float> asciiAdvanceEm;
    /// A slot for the renderer's glyph atlas or other per-font data.
    mutable std::shared_ptr<void> rendererData;

    /// Loads the file once per path and shares it; the family name is read from the file
    /// (its file name when the file has none). A missing or unreadable file logs one line
    /// naming it and gives nullptr.
    static std::shared_ptr<Font> Load(const std::string& path);
    /// A font made from metrics only, with no file (tests and fallbacks).
    static std::shared_ptr<Font> CreateMetricOnly(const std::string& familyName, bool bold = false);
    /// The fallback for texts without a font: set by whoever owns the look; when unset, a
    /// common system sans-serif if one is installed, else nullptr.
    static std::shared_ptr<Font> Default();
    /// What the look's owner set, as a fresh process has it; Engine::ResetGlobals puts it back
    /// with `= {}`. (The files Load read stay cached for the process: a path's bytes do not
    /// change while the game runs.)
    struct State {
        std::shared_ptr<Font> fallback;
    };
    static State state;
    static constexpr std::shared_ptr<Font>& fallback = state.fallback;

    /// The file's bytes; empty for a metric-only font.
    const std::vector<unsigned char>& data() const { return data_; }
    void SetData(std::vector<unsigned char> bytes) { data_ = std::move(bytes); }

    /// Advance of one character at the given size (pixels or reference units).
    float Advance(uint32_t codepoint, float size) const;
    /// Width of one line of UTF-8 text at the given size.
    float MeasureWidth(std::string_view text, float size) const;
    float LineHeight(float size) const { return size * lineHeightEm; }

    /// The same measures for a possibly missing font (the default metric model).
    static float MeasureWidth(const Font* font, std::string_view text, float size);
    static float LineHeight(const Font* font, float size);

private:
    std::vector<unsigned char> data_;
};

inline Font::State Font::state;

/// Decodes the next UTF-8 code point at i and advances i; invalid bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace engine
