#include "GlFontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "GlContext.h"
#include "GlTextureMemory.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {
constexpr int kEmPixels = 48;
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
constexpr float kDistScale = 128.0f / kPadding;

// The glyph cache on disk: what a start has made, so the next start need not make it again.
// The body (glyph table and pixels) carries a hash of its own: a file cut short is caught by
// its size, but one overwritten in place would otherwise pass every field check and draw
// garbage letters.
constexpr char kCacheMagic[8] = {'V', 'G', 'L', 'Y', 'P', 'H', '2', 0};
struct CacheHeader {
    char magic[8];
    uint32_t emPixels, padding, size, glyphCount;
    uint64_t fontHash, fontBytes;
    int32_t penX, penY, rowHeight, rows;
    uint64_t bodyHash;
};
struct CacheGlyph {
    uint32_t codepoint;
    float x0, y0, x1, y1, u0, v0, u1, v1, advance;
    uint32_t visible;
};

uint64_t Fnv1a(const unsigned char* bytes, size_t n, uint64_t h = 1469598103934665603ull) {
    for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}
uint64_t Fnv1a(const std::vector<unsigned char>& bytes) { return Fnv1a(bytes.data(), bytes.size()); }

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
}  // namespace

GlFontAtlas* GlFontAtlas::For(const Font* font) {
    std::shared_ptr<Font> fallback;
    if (!font || font->data().empty()) {
        fallback = Font::Default();
        if (!fallback || fallback->data().empty()) {
            static bool warned = false;
            if (!warned) Log::Warning("Text: no font file available, text is not drawn");
            warned = true;
            return nullptr;
        }
        font = fallback.get();
    }
    if (font->rendererData) return static_cast<GlFontAtlas*>(font->rendererData.get());
    auto atlas = std::shared_ptr<GlFontAtlas>(new GlFontAtlas());
    if (!atlas->Init(font->data())) {
        Log::Warning("Text: font " + font->path + " cannot be read, text is not drawn");
        return nullptr;
    }
    atlas->data_ = &font->data();
    atlas->fontHash_ = Fnv1a(font->data());
    atlas->LoadCache();
    Live().push_back(atlas.get());
    // The font invites the renderer to give its layout the real advances, so best-fit sizes
    // measured headless and the drawn text agree.
    // The advances come from the font's metrics alone: distance-field glyphs are made only as
    // texts first draw them, which keeps them off the way to the first frame.
    auto* editable = const_cast<Font*>(font);
    editable->asciiAdvanceEm.assign(128, 0.0f);
    for (uint32_t c = 32; c < 127; ++c) editable->asciiAdvanceEm[c] = atlas->Advance(c);
    font->rendererData = atlas;
    return atlas.get();
}

// Never freed: atlases may outlive every other static at exit.
std::vector<GlFontAtlas*>& GlFontAtlas::Live() {
    static auto* live = new std::vector<GlFontAtlas*>();
    return *live;
}

void GlFontAtlas::SaveAllCaches() {
    for (GlFontAtlas* a : Live())
        if (a->glyphs_.size() != a->savedGlyphs_ && !a->full_) a->SaveCache();
}

GlFontAtlas::~GlFontAtlas() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (texture_ && GlContext::live() && textureGeneration_ == GlContext::generation()) {
        glDeleteTextures(1, &texture_);
        GlTextureMemory::Forget(texture_);
    }
}

bool GlFontAtlas::Init(const std::vector<unsigned char>& data) {
    auto info = std::make_shared<stbtt_fontinfo>();
    int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(info.get(), data.data(), offset)) return false;
    scale_ = stbtt_ScaleForMappingEmToPixels(info.get(), static_cast<float>(kEmPixels));
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(info.get(), &a, &d, &g);
    float em = scale_ / kEmPixels;
    ascent_ = a * em;
    descent_ = d * em;
    lineGap_ = g * em;
    spreadEm_ = static_cast<float>(kPadding) / kEmPixels;
    info_ = info;
    return true;
}

float GlFontAtlas::Advance(uint32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second.advance;
    auto* info = static_cast<stbtt_fontinfo*>(info_.get());
    // A character the font lacks is drawn as '?', and advances as one.
    if (stbtt_FindGlyphIndex(info, static_cast<int>(cp)) == 0 && cp != ' ') return cp == '?' ? 0.0f : Advance('?');
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info, static_cast<int>(cp), &adv, &lsb);
    return adv * scale_ / kEmPixels;
}

bool GlFontAtlas::Rasterise(uint32_t cp, Glyph& g) {
    auto* info = static_cast<stbtt_fontinfo*>(info_.get());
    if (stbtt_FindGlyphIndex(info, static_cast<int>(cp)) == 0 && cp != ' ') return false;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info, static_cast<int>(cp), &adv, &lsb);
    g.advance = adv * scale_ / kEmPixels;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bmp =
        stbtt_GetCodepointSDF(info, scale_, static_cast<int>(cp), kPadding, kOnEdge, kDistScale, &w, &h, &xoff, &yoff);
    if (!bmp || w <= 0 || h <= 0) {
        if (bmp) stbtt_FreeSDF(bmp, nullptr);
        g.visible = false;
        return true;  // a space: advance only
    }
    if (penX_ + w + 1 >= size_) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 >= size_) {
        stbtt_FreeSDF(bmp, nullptr);
        if (!full_) Log::Warning("Text: glyph atlas full; further characters are not drawn");
        full_ = true;
        g.visible = false;
        return true;
    }
    EnsureRows(penY_ + h + 1);
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels_[static_cast<size_t>(penY_ + y) * size_ + penX_], bmp + static_cast<size_t>(y) * w,
                    static_cast<size_t>(w));
    stbtt_FreeSDF(bmp, nullptr);
    float inv = 1.0f / kEmPixels;
    g.x0 = xoff * inv;
    g.x1 = (xoff + w) * inv;
    g.y1 = -yoff * inv;
    g.y0 = -(yoff + h) * inv;
    g.u0 = static_cast<float>(penX_) / size_;
    g.u1 = static_cast<float>(penX_ + w) / size_;
    g.v0 = static_cast<float>(penY_) / size_;
    g.v1 = static_cast<float>(penY_ + h) / size_;
    g.visible = true;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    dirty_ = true;
    return true;
}

const GlFontAtlas::Glyph& GlFontAtlas::Get(uint32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (!Rasterise(cp, g)) {
        if (cp != '?') {
            const Glyph& q = Get('?');
            return glyphs_.emplace(cp, q).first->second;
        }
    }
    return glyphs_.emplace(cp, g).first->second;
}

float GlFontAtlas::Measure(std::string_view text) {
    float w = 0;
    for (size_t i = 0; i < text.size();) w += Get(NextCodepoint(text, i)).advance;
    return w;
}

// The pixels grow by the rows glyphs fill: most fonts use a fraction of the atlas, and the
// rest of it need not be held (nor uploaded) at all.
void GlFontAtlas::EnsureRows(int rows) {
    size_t want = static_cast<size_t>(std::min(rows, size_)) * size_;
    if (pixels_.size() >= want) return;
    // Whole blocks of 64 rows, so a new row of glyphs rarely moves the buffer.
    size_t blocks = (want + 64u * size_ - 1) / (64u * size_);
    pixels_.resize(std::min(blocks * 64u * size_, static_cast<size_t>(size_) * size_), 0);
}

int GlFontAtlas::UsedRows() const { return std::min(size_, penY_ + rowHeight_ + 1); }

GLuint GlFontAtlas::Texture() {
    if (texture_ && textureGeneration_ != GlContext::generation()) {
        texture_ = 0;  // made in a context that is gone
        dirty_ = true;
    }
    if (!texture_) {
        glGenTextures(1, &texture_);
        textureGeneration_ = GlContext::generation();
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        GlTextureMemory::Set(texture_, static_cast<size_t>(size_) * static_cast<size_t>(size_));
        dirty_ = true;
    }
    if (dirty_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Only the rows glyphs were added to since the start of the atlas need to go up; the
        // rest is never sampled.
        int rows = UsedRows();
        EnsureRows(rows);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size_, rows, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
        dirty_ = false;
        SaveCacheWhenDue();
    }
    return texture_;
}

std::string GlFontAtlas::CachePath() const {
    if (cacheFolder.empty() || !data_) return "";
    char name[64];
    std::snprintf(name, sizeof name, "/glyphs-%016llx.bin", static_cast<unsigned long long>(fontHash_));
    return cacheFolder + name;
}

// Anything that does not match this font and these settings exactly is left alone: the glyphs
// are then made afresh and the file written again.
void GlFontAtlas::LoadCache() {
    std::string path = CachePath();
    if (path.empty()) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CacheHeader h{};
    if (bytes.size() < sizeof h) return;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kCacheMagic, sizeof kCacheMagic) != 0 || h.emPixels != kEmPixels ||
        h.padding != kPadding || h.size != static_cast<uint32_t>(size_) || h.fontHash != fontHash_ ||
        h.fontBytes != data_->size() || h.glyphCount > 65536 || h.rows < 0 || h.rows > size_ || h.penX < 1 ||
        h.penX > size_ || h.penY < 1 || h.rowHeight < 0 || h.penY + h.rowHeight + 1 > h.rows)
        return;
    const size_t want = sizeof h + h.glyphCount * sizeof(CacheGlyph) + static_cast<size_t>(h.rows) * size_;
    if (bytes.size() != want) return;
    const auto* body = reinterpret_cast<const unsigned char*>(bytes.data()) + sizeof h;
    if (Fnv1a(body, want - sizeof h) != h.bodyHash) return;
    std::unordered_map<uint32_t, Glyph> glyphs;
    const char* at = bytes.data() + sizeof h;
    for (uint32_t i = 0; i < h.glyphCount; ++i, at += sizeof(CacheGlyph)) {
        CacheGlyph c;
        std::memcpy(&c, at, sizeof c);
        auto inUnit = [](float v) { return v >= 0.0f && v <= 1.0f; };
        if (!inUnit(c.u0) || !inUnit(c.u1) || !inUnit(c.v0) || !inUnit(c.v1) || !std::isfinite(c.advance) ||
            !std::isfinite(c.x0) || !std::isfinite(c.x1) || !std::isfinite(c.y0) || !std::isfinite(c.y1))
            return;
        glyphs[c.codepoint] = {c.x0, c.y0, c.x1, c.y1, c.u0, c.v0, c.u1, c.v1, c.advance, c.visible != 0};
    }
    EnsureRows(h.rows);
    std::memcpy(pixels_.data(), at, static_cast<size_t>(h.rows) * size_);
    glyphs_ = std::move(glyphs);
    penX_ = h.penX;
    penY_ = h.penY;
    rowHeight_ = h.rowHeight;
    savedGlyphs_ = glyphs_.size();
    dirty_ = true;
    loadedFromCache_ = true;
}

// At most once a second, and only when glyphs were added: a new text on screen costs one small
// write, not one per frame.
void GlFontAtlas::SaveCacheWhenDue() {
    if (glyphs_.size() == savedGlyphs_ || full_) return;
    std::string path = CachePath();
    if (path.empty()) return;
    double now = Now();
    if (now - lastSave_ < 1.0) return;
    lastSave_ = now;
    SaveCache();
}

void GlFontAtlas::SaveCache() {
    std::string path = CachePath();
    if (path.empty()) return;
    savedGlyphs_ = glyphs_.size();
    CacheHeader h{};
    std::memcpy(h.magic, kCacheMagic, sizeof kCacheMagic);
    h.emPixels = kEmPixels;
    h.padding = kPadding;
    h.size = static_cast<uint32_t>(size_);
    h.glyphCount = static_cast<uint32_t>(glyphs_.size());
    h.fontHash = fontHash_;
    h.fontBytes = data_->size();
    h.penX = penX_;
    h.penY = penY_;
    h.rowHeight = rowHeight_;
    h.rows = UsedRows();
    EnsureRows(h.rows);
    std::vector<unsigned char> body(h.glyphCount * sizeof(CacheGlyph) + static_cast<size_t>(h.rows) * size_);
    unsigned char* at = body.data();
    for (const auto& [cp, g] : glyphs_) {
        CacheGlyph c{cp, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, g.advance, g.visible ? 1u : 0u};
        std::memcpy(at, &c, sizeof c);
        at += sizeof c;
    }
    std::memcpy(at, pixels_.data(), static_cast<size_t>(h.rows) * size_);
    h.bodyHash = Fnv1a(body);
    // Replaced whole, never through a link planted in the data folder, so a start never reads
    // half a cache. A cache that cannot be written is made afresh at the next start.
    std::vector<unsigned char> file(sizeof h + body.size());
    std::memcpy(file.data(), &h, sizeof h);
    std::memcpy(file.data() + sizeof h, body.data(), body.size());
    std::string error;
    ReplaceFile(path, file.data(), file.size(), error);
}

}  // namespace engine
