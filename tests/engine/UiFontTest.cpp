/*
 * Checks that text width is counted per code point, even with no font object, and that loading
 * shares one font per path and logs why a bad file gave null. Measuring needs no file, while
 * loading uses a system font where present and paths under the fixture's data directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "tests/support/SceneFixture.h"

using engine::Font;
using engine::Log;
using engine::NextCodepoint;

namespace {
class UiFontTest : public SceneFixture {};
}  // namespace

TEST_F(UiFontTest, MetricModelMeasuresCodepointsNotBytes) {
    auto f = Font::CreateMetricOnly("Test");
    EXPECT_FLOAT_EQ(f->MeasureWidth("12", 20), 2 * 0.55f * 20);
    EXPECT_FLOAT_EQ(f->MeasureWidth("x\xC3\xB7"
                                    "2",
                                    20),
                    3 * 0.55f * 20);  // the gate's division sign
    // From here widths come from this table: W at 1.0 em plus A at 0.5 em makes 1.5 em, which is
    // 15 at size 10.
    f->asciiAdvanceEm.assign(128, 0.5f);
    f->asciiAdvanceEm['W'] = 1.0f;
    EXPECT_FLOAT_EQ(f->MeasureWidth("WA", 10), 15.0f);
    EXPECT_FLOAT_EQ(Font::MeasureWidth(nullptr, "abc", 10), 3 * 5.5f);
    // NextCodepoint moves i on by itself, one byte per bad char here, or the loop would not end.
    std::string_view broken("\xE2\x82", 2);  // a cut multi-byte sequence reads as one bad char each
    size_t i = 0, n = 0;
    while (i < broken.size()) {
        EXPECT_EQ(NextCodepoint(broken, i), 0xFFFDu);
        ++n;
    }
    EXPECT_EQ(n, 2u);
}

TEST_F(UiFontTest, LoadReadsFamilyNameOnceAndNamesAMissingOrBadFile) {
    const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (std::filesystem::exists(dejavu)) {
        auto a = Font::Load(dejavu);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->familyName, "DejaVu Sans");
        EXPECT_TRUE(a->bold);
        EXPECT_FALSE(a->data().empty());
        EXPECT_EQ(Font::Load(dejavu), a);  // shared, not read twice
    }
    std::string missing = dataDir + "/nope.ttf";
    EXPECT_EQ(Font::Load(missing), nullptr);
    EXPECT_TRUE(Log::Contains("Font: cannot read \"" + missing + "\""));
    std::string junk = dataDir + "/junk.ttf";
    // The unnamed stream closes at the end of this statement, so Load finds the text already
    // written.
    std::ofstream(junk) << "not a font at all";
    EXPECT_EQ(Font::Load(junk), nullptr);
    EXPECT_TRUE(Log::Contains("not a TrueType font: \"" + junk + "\""));
}
