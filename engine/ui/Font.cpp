/*
 * Decodes UTF-8, reads the few font tables the engine needs, and measures text. Loading pulls the
 * whole file into memory, checks its signature, takes the family name and bold flag from
 * big-endian tables, then hands the bytes to the font. Successful loads by path are kept in a
 * process-wide cache, while the system fallback is looked for once and held separately. Measuring
 * walks the text code point by code point and adds up advances in ems times the size.
 */
#include "Font.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"

namespace engine {

// The caller must pass i below s.size(). Each call moves i by at least one byte, so decoding loops
// end even on broken input.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // A stray continuation byte or a sequence cut off by the end of the text uses up one byte
    // only.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte: C3 A9 gives 3 here, then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        // Skips only the lead byte, so C3 41 reads as U+FFFD and then a normal 'A'.
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

namespace {
// Big-endian reads; past the end of the data they yield 0, so callers can probe short files.
uint32_t U16(const std::vector<unsigned char>& d, size_t o) { return o + 2 <= d.size() ? (d[o] << 8) | d[o + 1] : 0; }
uint32_t U32(const std::vector<unsigned char>& d, size_t o) { return (U16(d, o) << 16) | U16(d, o + 2); }

// Finds a table of the TrueType/OpenType font at fontStart; 0 when absent.
size_t FindTable(const std::vector<unsigned char>& d, size_t fontStart, const char tag[4], size_t* length) {
    uint32_t n = U16(d, fontStart + 4);
    for (uint32_t i = 0; i < n; ++i) {
        size_t rec = fontStart + 12 + 16 * i;
        if (rec + 16 > d.size()) return 0;
        if (d[rec] == tag[0] && d[rec + 1] == tag[1] && d[rec + 2] == tag[2] && d[rec + 3] == tag[3]) {
            size_t off = U32(d, rec + 8);
            *length = U32(d, rec + 12);
            // Offsets count from the start of the file, also inside a collection. A table running
            // past the end is treated as absent.
            return off + *length <= d.size() ? off : 0;
        }
    }
    return 0;
}

// The family name (name id 1) from the name table: the Windows Unicode record if there is
// one, else the Macintosh Roman one. Non-ASCII characters become '?', which is enough for a
// label in logs and reports.
std::string ReadFamilyName(const std::vector<unsigned char>& d, size_t fontStart) {
    size_t len = 0;
    size_t name = FindTable(d, fontStart, "name", &len);
    if (!name) return {};
    // The strings lie in their own area of the table; each 12-byte record holds an offset into it.
    uint32_t count = U16(d, name + 2), strings = name + U16(d, name + 4);
    std::string mac;
    for (uint32_t i = 0; i < count; ++i) {
        size_t r = name + 6 + 12 * i;
        if (r + 12 > name + len) break;
        uint32_t platform = U16(d, r), nameId = U16(d, r + 6), length = U16(d, r + 8), offset = U16(d, r + 10);
        if (nameId != 1 || strings + offset + length > d.size()) continue;
        std::string out;
        // Two bytes per character here. This return ends the search, whereas a Macintosh name is
        // only kept in case no such record follows.
        if (platform == 3 || platform == 0) {
            for (uint32_t k = 0; k + 1 < length; k += 2) {
                uint32_t ch = U16(d, strings + offset + k);
                out.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
            }
            return out;
        }
        if (platform == 1 && mac.empty())
            for (uint32_t k = 0; k < length; ++k) {
                unsigned char ch = d[strings + offset + k];
                mac.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
            }
    }
    return mac;
}

std::map<std::string, std::shared_ptr<Font>>& cache() {
    static std::map<std::string, std::shared_ptr<Font>> c;
    return c;
}

std::shared_ptr<Font> LoadFile(const std::string& path, bool quiet) {
    // Opening at the end makes tellg() give the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<unsigned char> bytes;
    // In one read: a character at a time costs more than the rest of the start-up's fonts.
    if (in) {
        std::streamoff size = in.tellg();
        if (size > 0) {
            bytes.resize(static_cast<size_t>(size));
            in.seekg(0);
            if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) bytes.clear();
        }
    }
    bool collection = bytes.size() >= 16 && bytes[0] == 't' && bytes[1] == 't' && bytes[2] == 'c' && bytes[3] == 'f';
    // A collection lists its fonts' offsets from byte 12; the first font is used.
    size_t start = collection ? U32(bytes, 12) : 0;
    uint32_t version = U32(bytes, start);
    bool looksLikeFont = bytes.size() >= start + 12 &&
                         (version == 0x00010000 || version == 0x4F54544F /*OTTO*/ || version == 0x74727565 /*true*/);
    if (!looksLikeFont) {
        if (!quiet)
            Log::Error(std::string("Font: ") + (bytes.empty() ? "cannot read \"" : "not a TrueType font: \"") + path +
                       "\"");
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->path = path;
    font->familyName = ReadFamilyName(bytes, start);
    if (font->familyName.empty()) font->familyName = std::filesystem::path(path).stem().string();
    size_t len = 0;
    // The flag occupies bytes 44 and 45, hence the minimum length of 46.
    if (size_t head = FindTable(bytes, start, "head", &len); head && len >= 46)
        font->bold = (U16(bytes, head + 44) & 1) != 0;  // macStyle bit 0
    // Moves the bytes away, so every table read has to come before this.
    font->SetData(std::move(bytes));
    return font;
}
}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path) {
    auto it = cache().find(path);
    if (it != cache().end()) return it->second;
    auto font = LoadFile(path, false);
    // Failures are not cached: a later call tries the file again.
    if (font) cache()[path] = font;
    return font;
}

std::shared_ptr<Font> Font::CreateMetricOnly(const std::string& familyName, bool bold) {
    auto f = std::make_shared<Font>();
    f->familyName = familyName;
    f->bold = bold;
    return f;
}

std::shared_ptr<Font> Font::Default() {
    // Tested on every call, so a fallback set later still replaces the system font.
    if (fallback) return fallback;
    static bool tried = false;
    static std::shared_ptr<Font> system;
    if (!tried) {
        // Set before the search, so finding nothing is remembered too.
        tried = true;
        // Common sans-serif files of Debian-based systems; the look's owner normally sets
        // `fallback` to one of the game's own fonts instead.
        for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                              "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                              "/usr/share/fonts/truetype/freefont/FreeSans.ttf"}) {
            std::error_code ec;
            if (!std::filesystem::exists(p, ec)) continue;
            if ((system = LoadFile(p, true))) break;
        }
    }
    return system;
}

float Font::Advance(uint32_t codepoint, float size) const {
    // The table may be shorter than 128 entries; codes beyond it take the average, by default 0.55
    // * 20 = 11 at size 20.
    if (codepoint < asciiAdvanceEm.size() && codepoint < 128) return asciiAdvanceEm[codepoint] * size;
    return averageAdvanceEm * size;
}

float Font::MeasureWidth(std::string_view text, float size) const {
    float w = 0;
    // NextCodepoint advances i, which is why the loop has no step of its own.
    for (size_t i = 0; i < text.size();) w += Advance(NextCodepoint(text, i), size);
    return w;
}

float Font::MeasureWidth(const Font* font, std::string_view text, float size) {
    if (font) return font->MeasureWidth(text, size);
    // A default-constructed font supplies the standard metrics without touching the disk.
    static const Font metrics;
    return metrics.MeasureWidth(text, size);
}

float Font::LineHeight(const Font* font, float size) {
    static const Font metrics;
    return (font ? font : &metrics)->LineHeight(size);
}

}  // namespace engine
