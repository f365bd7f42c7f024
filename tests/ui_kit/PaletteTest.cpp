// The colour sets as a player sees them: every button colour reads against its own back and
// outline, the colours stay apart from each other, and each publisher variant differs from the
// base table exactly where its design says - checked as relations, so a slip in any table or in
// the variant switch shows, without copying the tables here.
#include <cmath>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "engine/math/Rgba.h"

using engine::Rgba;

using namespace StandardAssets;
using kit_test::Hsv;
using kit_test::Near;
using Set = ui_kit::Resources::ColorSet;

namespace {
const Version kVariants[] = {Version::drovik, Version::selmar, Version::quinto, Version::pavrel};
// The colours a button can wear (pink is the glow-only row, dark a variant's own).
const UIColors kButtonColors[] = {UIColors::blue,   UIColors::gold,   UIColors::green, UIColors::red,
                                  UIColors::purple, UIColors::orange, UIColors::grey};

const char* Name(UIColors c) {
    static const char* names[] = {"blue", "gold", "green", "red", "purple", "orange", "pink", "grey", "dark"};
    int i = static_cast<int>(c);
    return i >= 0 && i < 9 ? names[i] : "unknown";
}
std::string What(Version v, UIColors c) { return std::to_string(static_cast<int>(v)) + " " + Name(c); }

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Rgba c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
// The contrast ratio of two colours, 1 (the same) to 21 (black on white).
float Contrast(Rgba a, Rgba b) {
    float x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}
float Distance(Rgba a, Rgba b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// A copy: the set GetColors returns is refilled by the next call.
Set Colors(Version v, UIColors c, UIDesignOutline outline = UIDesignOutline::colored) {
    Config::DesignSettings::version = v;
    Config::DesignSettings::uiOutline = outline;
    return ui_kit::Resources::GetColors(c);
}

class PaletteTest : public KitFixture {};
}  // namespace

TEST_F(PaletteTest, EveryButtonFaceReadsAgainstItsBackAndItsOutline) {
    // The faintest step in the tables (orange's back and face) is a ratio of 1.12; a face
    // painted in its back's or outline's colour is 1.
    for (Version v : kVariants)
        for (UIColors c : kButtonColors)
            for (UIDesignOutline outline : {UIDesignOutline::colored, UIDesignOutline::white}) {
                const Set s = Colors(v, c, outline);
                EXPECT_GE(Contrast(s[1], s[2]), 1.1f) << What(v, c) << ": back and face";
                EXPECT_GE(Contrast(s[0], s[2]), 1.1f) << What(v, c) << ": outline " << static_cast<int>(outline);
            }
}

TEST_F(PaletteTest, ButtonColoursStayApartInEveryVariant) {
    for (Version v : kVariants)
        for (size_t i = 0; i < std::size(kButtonColors); ++i)
            for (size_t j = i + 1; j < std::size(kButtonColors); ++j) {
                const Set a = Colors(v, kButtonColors[i]);
                const Set b = Colors(v, kButtonColors[j]);
                EXPECT_GE(Distance(a[2], b[2]), 0.15f)
                    << What(v, kButtonColors[i]) << " and " << Name(kButtonColors[j]);
                EXPECT_GE(Distance(a[5], a[2]), 0.05f) << What(v, kButtonColors[i]) << ": the glow runs somewhere";
            }
}

TEST_F(PaletteTest, PavrelIsTheBaseTableWithADarkOfItsOwn) {
    for (UIColors c : kButtonColors)
        for (size_t e = 0; e < 6; ++e)
            EXPECT_TRUE(Near(Colors(Version::pavrel, c)[e], Colors(Version::drovik, c)[e])) << Name(c) << " " << e;
    // dark is a row of its own only in pavrel and quinto; drovik and selmar, and any value outside
    // the enumeration, answer with the base blue row.
    const Set baseBlue = Colors(Version::drovik, UIColors::blue);
    for (Version v : {Version::drovik, Version::selmar, Version::pavrel})
        for (UIColors c : {UIColors::dark, static_cast<UIColors>(42)}) {
            const Set s = Colors(v, c);
            const bool own = v == Version::pavrel && c == UIColors::dark;
            EXPECT_EQ(Near(s[2], baseBlue[2]), !own) << What(v, c);
        }
    const Set dark = Colors(Version::pavrel, UIColors::dark);
    EXPECT_LT(Luminance(dark[2]), 0.05f) << "dark is dark";
}

TEST_F(PaletteTest, SelmarRepaintsBackAndFaceOfFiveColoursAndTheWholeGrey) {
    for (UIColors c : kButtonColors) {
        const Set base = Colors(Version::drovik, c);
        const Set selmar = Colors(Version::selmar, c);
        const bool repainted = c != UIColors::orange;
        EXPECT_EQ(!Near(selmar[1], base[1]), repainted) << Name(c) << " back";
        EXPECT_EQ(!Near(selmar[2], base[2]), repainted) << Name(c) << " face";
        EXPECT_EQ(!Near(selmar[0], base[0]), c == UIColors::grey) << Name(c) << " outline";
        for (size_t e = 3; e < 6; ++e) EXPECT_TRUE(Near(selmar[e], base[e])) << Name(c) << " " << e;
    }
}

TEST_F(PaletteTest, QuintoSetsEveryColourOnOnePlateWithAWhiteBack) {
    const Set blue = Colors(Version::quinto, UIColors::blue);
    for (UIColors c : {UIColors::blue, UIColors::gold, UIColors::green, UIColors::red, UIColors::purple,
                       UIColors::orange, UIColors::grey, UIColors::dark}) {
        const Set base = Colors(Version::drovik, c);
        const Set quinto = Colors(Version::quinto, c);
        EXPECT_TRUE(Near(quinto[0], blue[0])) << Name(c) << ": one plate";
        EXPECT_TRUE(Near(quinto[1], Rgba(1, 1, 1, 1))) << Name(c) << ": white back";
        if (c == UIColors::dark) continue;
        const bool ownFace = c == UIColors::blue || c == UIColors::gold || c == UIColors::green || c == UIColors::red;
        EXPECT_EQ(!Near(quinto[2], base[2]), ownFace) << Name(c) << " face";
        for (size_t e = 3; e < 6; ++e) EXPECT_TRUE(Near(quinto[e], base[e])) << Name(c) << " " << e;
    }
    EXPECT_FALSE(Near(blue[0], Colors(Version::drovik, UIColors::blue)[0])) << "the plate is quinto's own";
}

TEST_F(PaletteTest, AnOutlineStyleIsOneColourForEveryButtonInEveryVariant) {
    DS::customUIOutlineColor = Rgba(0.1f, 0.2f, 0.3f, 0.4f);
    const UIDesignOutline styles[] = {UIDesignOutline::white,  UIDesignOutline::black,   UIDesignOutline::green,
                                      UIDesignOutline::red,    UIDesignOutline::blue,    UIDesignOutline::gold,
                                      UIDesignOutline::custom, UIDesignOutline::bluegrey};
    std::vector<Rgba> seen;
    for (UIDesignOutline style : styles) {
        const Rgba outline = Colors(Version::drovik, UIColors::blue, style)[0];
        for (Version v : kVariants)
            for (UIColors c : kButtonColors) {
                const Set own = Colors(v, c);
                const Set s = Colors(v, c, style);
                EXPECT_TRUE(Near(s[0], outline)) << What(v, c) << " outline " << static_cast<int>(style);
                for (size_t e = 1; e < 6; ++e) EXPECT_TRUE(Near(s[e], own[e])) << What(v, c) << " " << e;
            }
        for (const Rgba& other : seen) EXPECT_FALSE(Near(outline, other)) << "style " << static_cast<int>(style);
        seen.push_back(outline);
    }
    EXPECT_TRUE(Near(seen[0], Rgba(1, 1, 1, 1)));
    EXPECT_TRUE(Near(seen[1], Rgba(0, 0, 0, 1)));
    EXPECT_TRUE(Near(seen[6], Rgba(0.1f, 0.2f, 0.3f, 0.4f)));
}

// The rule for callers: a set stays valid only until the next GetColors call. Code that needs two
// sets side by side must copy the first, as the widget tests do with a plain auto.
TEST_F(PaletteTest, OneSharedArrayRefilledByEveryCall) {
    DS::version = Version::drovik;
    const auto& blue = ui_kit::Resources::GetColors(UIColors::blue);
    // Has to be checked before gold is requested, because the second call changes what this
    // reference shows.
    EXPECT_TRUE(Near(blue[2], Hsv(202, 100, 100)));
    const auto& gold = ui_kit::Resources::GetColors(UIColors::gold);
    // Equal addresses prove that both references name one array, not two arrays with equal
    // contents.
    EXPECT_EQ(&blue, &gold);
    // The reference kept from the first call now shows gold.
    EXPECT_TRUE(Near(blue[2], Hsv(38, 100, 100)));
}

TEST_F(PaletteTest, TransparentColourTakesItsAlphaFromTheSetting) {
    // The colour's own alpha of 1 must not survive: red, green and blue are kept and the result
    // has alpha 0.25.
    DS::transparentColor = Rgba(0.2f, 0.4f, 0.6f, 1.0f);
    DS::transparentAlpha = 0.25f;
    EXPECT_TRUE(Near(ui_kit::Resources::GetTransparentImageColor(), Rgba(0.2f, 0.4f, 0.6f, 0.25f)));
}
