/*
 * Draws the same label again and again, each time through a new font object, and uses the frame
 * and the atlas's loadedFromCache flag to tell whether the glyphs came from disk or were made
 * again. The fixture points the shared cache folder at a temporary directory. The test keeps the
 * first good file in memory, writes damaged variants over it, and after each one expects a rebuild
 * followed by a normal read.
 */
#if VALTORIS_HAVE_DESKTOP
// The glyph cache in the data folder: a start that finds a file it cannot trust (cut short,
// another format, overwritten) ignores it, makes the glyphs afresh, draws the same letters and
// writes a sound file for the next start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Rgba.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlFontAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/ui_kit/FontList.h"
#include "tests/render/GlTestFixture.h"

using engine::Camera;
using engine::Canvas;
using engine::Font;
using engine::GlFontAtlas;
using engine::Object;
using engine::RectTransform;
using engine::Rgba;
using engine::Text;
using engine::TextAnchor;
using engine::UI;

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<char>;

class GlFontCacheTest : public GlTestFixture {
protected:
    void SetUp() override {
        GlTestFixture::SetUp();
        if (IsSkipped()) return;
        // The kit's rounded face, as the game's texts use it.
        kit_ = ui_kit::FontList::Load(std::string(VALTORIS_SOURCE_DIR) + "/assets/fonts/fonts.list")[2];
        ASSERT_TRUE(kit_ && !kit_->data().empty()) << "the kit's font file";
        // The process id keeps runs at the same time apart, and clearing the folder makes sure the
        // first draw finds no cache.
        dir_ = fs::temp_directory_path() / ("valtoris-glyph-cache-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        savedFolder_ = GlFontAtlas::cacheFolder;
        GlFontAtlas::cacheFolder = dir_.string();
        Camera* c = CreateMainCamera();
        // White letters on plain black leave only the glyphs to account for differences between
        // frames.
        c->clearFlags = Camera::ClearFlags::SolidColor;
        c->backgroundColor = Rgba::black();
        canvas_ = UI::CreateCanvas("Canvas");
    }
    void TearDown() override {
        // The label still holds the font of the last Draw, and the atlas lives with that font, so
        // it is let go before the base fixture tears down.
        if (label_) label_->font = nullptr;
        GlTestFixture::TearDown();
        GlFontAtlas::cacheFolder = savedFolder_;
        // The path is still empty if SetUp skipped early, and then there is nothing to remove.
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Draws the label with a font object of its own over the kit's file, as a new start would
    // (the atlas lives with the font object and reads the cache when it is made).
    struct Drawn {
        Picture picture;
        bool fromCache = false;
    };
    Drawn Draw() {
        auto font = Font::CreateMetricOnly(kit_->familyName);
        font->path = kit_->path;
        font->SetData(kit_->data());
        // The previous label has to go first, or two would be drawn on top of each other.
        if (label_) Object::Destroy(label_->gameObject());
        RectTransform* rt = UI::CreateRect("label", canvas_->transform(), {0, 0}, {0, 0}, {360, 640}, {680, 200});
        label_ = rt->gameObject()->AddComponent<Text>();
        label_->text = "LEVEL 12 ÷ 7.8X";
        label_->fontSize = 60;
        label_->alignment = TextAnchor::MiddleCenter;
        label_->color = Rgba::white();
        label_->font = font;
        Drawn d;
        d.picture = StepAndCapture();
        // Asked after the frame is drawn and while the local font still keeps the atlas alive. No
        // atlas counts as not read from the cache.
        GlFontAtlas* atlas = GlFontAtlas::For(font.get());
        d.fromCache = atlas && atlas->loadedFromCache();
        return d;
    }
    // Calling rfind at position 0 is a prefix test. The first match is returned, so the folder
    // should hold one glyph file; with none the path is empty.
    fs::path CacheFile() const {
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("glyphs-", 0) == 0 && e.path().extension() == ".bin")
                return e.path();
        return {};
    }
    // A file that cannot be opened gives an empty result, which the callers' size checks then
    // catch.
    Bytes Read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Truncating matters for the shorter cases, which would otherwise keep the tail of the old
    // file. The stream closes on return, so the bytes are written out before the next Draw.
    void Write(const fs::path& p, const Bytes& b) const {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(b.data(), static_cast<std::streamsize>(b.size()));
    }

    // Supplies the name, path and data for the font made in each Draw; the label never uses this
    // object itself.
    std::shared_ptr<Font> kit_;
    Canvas* canvas_ = nullptr;
    Text* label_ = nullptr;
    fs::path dir_;
    std::string savedFolder_;
};

// Largest difference of any channel between two frames, 0..255.
int MaxDifference(const Picture& a, const Picture& b) {
    // Frames of different sizes cannot be compared byte by byte, so they count as the largest
    // difference.
    if (a.rgba.size() != b.rgba.size()) return 255;
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
    return worst;
}
}  // namespace

TEST_F(GlFontCacheTest, AnUntrustworthyFileIsIgnoredRebuiltAndTheTextStillDraws) {
    Drawn first = Draw();
    EXPECT_FALSE(first.fromCache) << "an empty folder has no cache";
    ASSERT_GT(first.picture.EdgeDensity(0.05f, 0.45f, 0.95f, 0.55f), 0.01f) << "letters drawn";
    const fs::path file = CacheFile();
    ASSERT_FALSE(file.empty()) << "the glyphs made are kept in the data folder";
    const Bytes good = Read(file);
    // The cases below cut at byte 20, keep 128 bytes and drop the last 1000, so the file has to be
    // longer than all of these.
    ASSERT_GT(good.size(), 4096u);

    Drawn again = Draw();
    EXPECT_TRUE(again.fromCache) << "the next start reads the glyphs back";
    EXPECT_LE(MaxDifference(again.picture, first.picture), 1) << "and draws the same letters";

    // Keeps the bytes before from and fills the rest from a generator with a fixed seed, so each
    // run writes the same garbage. The array is taken by value, which leaves the good copy intact.
    auto garbage = [](Bytes b, size_t from) {
        uint32_t x = 12345;
        for (size_t i = from; i < b.size(); ++i) {
            x = x * 1664525u + 1013904223u;
            b[i] = static_cast<char>(x >> 24);
        }
        return b;
    };
    Bytes otherFormat = good;
    otherFormat[6] = '1';  // the format before this one
    Bytes pixelsOverwritten = good;
    // Flips bits in every seventh byte of the second half: a 7000 byte file gets 500 changed bytes
    // from 3500 on. The length stays right, so size alone cannot give it away.
    for (size_t i = good.size() / 2; i < good.size(); i += 7) pixelsOverwritten[i] ^= 0x5a;
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"cut short in the header", Bytes(good.begin(), good.begin() + 20)},
        {"cut short in the pixels", Bytes(good.begin(), good.end() - 1000)},
        {"another format's header", otherFormat},
        {"right header, garbage after it", garbage(good, 128)},
        {"right header and glyphs, pixels overwritten", pixelsOverwritten},
        {"longer than it says",
         [&] {
             // The original content is whole here, and only the 64 extra bytes at the end are
             // wrong.
             Bytes b = good;
             b.insert(b.end(), 64, '\0');
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(file, c.bytes);
        // The new font object makes the atlas look at the file again; the one from the draw before
        // already has its glyphs.
        Drawn d = Draw();
        EXPECT_FALSE(d.fromCache) << "the file is not trusted";
        EXPECT_LE(MaxDifference(d.picture, first.picture), 1) << "the letters are made afresh and drawn as before";
        Bytes rewritten = Read(file);
        // Only the length is compared here. That the content is usable shows in the next line,
        // where one more Draw must load it.
        EXPECT_EQ(rewritten.size(), good.size()) << "a sound file is written again";
        EXPECT_TRUE(Draw().fromCache) << "and the start after reads it";
    }
}
#endif
