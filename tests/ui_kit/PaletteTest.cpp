// The colour sets: every row of the base, selmar and quinto tables, the outline table, and the
// one shared array behind GetColors.
#include <cmath>
#include <cstdint>

#include "KitFixture.h"

using namespace StandardAssets;
using kit_test::Hsv;
using kit_test::Near;

namespace {
// One design-table entry: hue in degrees, saturation and value in percent, and the 8-bit RGB
// the designer wrote next to it.
struct Entry {
    float h, s, v;
    // Packed as 0xRRGGBB: red in bits 16 to 23, green in 8 to 15, blue in 0 to 7.
    uint32_t hex;
};
constexpr Entry W{0, 0, 100, 0xFFFFFF};
constexpr Entry K{0, 0, 0, 0x000000};

// The expected set for one colour, with e[i] standing for entry i of what GetColors returns.
struct Row {
    UIColors color;
    Entry e[6];
};

// Turns a colour into text for failure messages. The names are indexed by the enumerator's number,
// so their order must follow UIColors; a number outside 0 to 8 gives "unknown".
const char* Name(UIColors c) {
    static const char* names[] = {"blue", "gold", "green", "red", "purple", "orange", "pink", "grey", "dark"};
    int i = static_cast<int>(c);
    return i >= 0 && i < 9 ? names[i] : "unknown";
}

// Checks a set against a row, by HSV and by the hex the table gives.
void ExpectSet(const ui_kit::Resources::ColorSet& set, const Entry (&row)[6], const std::string& what) {
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(what + " entry " + std::to_string(i));
        const Entry& e = row[i];
        // The close check, within 1e-4 per channel. It covers alpha too, which the hex figures
        // below do not carry.
        EXPECT_TRUE(Near(set[static_cast<size_t>(i)], Hsv(e.h, e.s, e.v)));
        // The hex figures are the 8-bit values of the same colours, ties rounded to even.
        const Rgba c = set[static_cast<size_t>(i)];
        const float channels[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k) {
            // The shift is 16, 8 and 0 for red, green and blue. For 0x005EFF that gives 0, 94 and
            // 255.
            float byte = static_cast<float>((e.hex >> (16 - 8 * k)) & 0xFF);
            // Half a step is the largest rounding error of an 8-bit value, and the extra 0.001
            // absorbs float error on exact ties. Blue's entry 0 is such a tie: hue 218 gives green
            // 0.36667, which is 93.5 of 255, and the table rounds it to 94.
            EXPECT_NEAR(channels[k] * 255.0f, byte, 0.501f) << "channel " << k << " of hex " << std::hex << e.hex;
        }
    }
}

// Kept apart from the base table because it is also the expected answer for dark and for unknown
// colours where no row of their own exists.
const Entry kBlue[6] = {{218, 100, 100, 0x005EFF}, {210, 100, 100, 0x0080FF}, {202, 100, 100, 0x00A2FF},
                        {210, 100, 100, 0x0080FF}, {190, 25, 100, 0xBFF4FF},  {170, 100, 100, 0x00FFD4}};

// The base table (drovik and pavrel). Pink's glow end is our own choice (330/75/100).
const Row kBase[] = {
    {UIColors::blue, {kBlue[0], kBlue[1], kBlue[2], kBlue[3], kBlue[4], kBlue[5]}},
    {UIColors::gold,
     {{22, 100, 100, 0xFF5E00},
      {30, 100, 100, 0xFF8000},
      {38, 100, 100, 0xFFA200},
      {30, 100, 100, 0xFF8000},
      {46, 25, 100, 0xFFF0BF},
      {54, 100, 100, 0xFFE500}}},
    {UIColors::green,
     {{150, 100, 62.5f, 0x009F50},
      {135, 100, 75, 0x00BF30},
      {100, 100, 100, 0x55FF00},
      {135, 100, 75, 0x00BF30},
      {80, 100, 100, 0xAAFF00},
      {70, 100, 100, 0xD4FF00}}},
    {UIColors::red,
     {{340, 100, 75, 0xBF0040},
      {345, 100, 87.5f, 0xDF0038},
      {0, 75, 100, 0xFF4040},
      {345, 100, 87.5f, 0xDF0038},
      {345, 100, 100, 0xFF0040},
      {10, 100, 100, 0xFF2A00}}},
    {UIColors::purple,
     {{280, 100, 100, 0xAA00FF},
      {290, 100, 100, 0xD500FF},
      {300, 100, 100, 0xFF00FF},
      {290, 100, 100, 0xD500FF},
      {345, 100, 100, 0xFF0040},
      {345, 100, 100, 0xFF0040}}},
    {UIColors::orange,
     {{10, 100, 100, 0xFF2A00},
      {20, 100, 100, 0xFF5500},
      {25, 100, 100, 0xFF6A00},
      {20, 100, 100, 0xFF5500},
      {35, 100, 100, 0xFF9500},
      {35, 100, 100, 0xFF9500}}},
    {UIColors::pink, {K, K, K, K, K, {330, 75, 100, 0xFF409F}}},
    {UIColors::grey,
     {{0, 0, 50, 0x808080}, {0, 0, 62.5f, 0x9F9F9F}, {0, 0, 75, 0xBFBFBF}, {0, 0, 62.5f, 0x9F9F9F}, W, W}},
};

// dark where it is defined: pavrel (entries 0 and 1 our own choice) and quinto.
const Entry kDarkPavrel[6] = {{215, 92.5f, 17.5f, 0x03152D},
                              {215, 92.5f, 25, 0x051D40},
                              {215, 92.5f, 35, 0x072959},
                              {0, 0, 62.5f, 0x9F9F9F},
                              W,
                              W};
// Entry 0 of each quinto set checked below, whatever the colour, dark and unknown values included.
const Entry kQuintoPlate{223, 10, 87.5f, 0xC9CFDF};

class PaletteTest : public KitFixture {
protected:
    // The base set-up comes first, so the snapshot holds the outline as it was before this fixture
    // changes it.
    void SetUp() override {
        KitFixture::SetUp();
        // The raw rows: the outline step leaves entry 0 alone.
        DS::uiOutline = UIDesignOutline::colored;
    }
};
}  // namespace

// The two variants share all eight rows of the base table. Dark is not among those rows because
// the variants disagree on it; the next test covers it.
TEST_F(PaletteTest, BaseRowsInDrovikAndPavrel) {
    for (Version v : {Version::drovik, Version::pavrel}) {
        DS::version = v;
        for (const Row& row : kBase) ExpectSet(ui_kit::Resources::GetColors(row.color), row.e, Name(row.color));
    }
}

TEST_F(PaletteTest, DarkAndUnknownColours) {
    // dark is a row of its own only in pavrel and quinto; elsewhere, and for a value outside the
    // enumeration everywhere, the base blue row answers.
    DS::version = Version::drovik;
    ExpectSet(ui_kit::Resources::GetColors(UIColors::dark), kBlue, "drovik dark");
    DS::version = Version::selmar;
    ExpectSet(ui_kit::Resources::GetColors(UIColors::dark), kBlue, "selmar dark");
    DS::version = Version::pavrel;
    ExpectSet(ui_kit::Resources::GetColors(UIColors::dark), kDarkPavrel, "pavrel dark");
    // 42 matches no enumerator. Pavrel's own dark row plays no part here: the fallback is blue.
    ExpectSet(ui_kit::Resources::GetColors(static_cast<UIColors>(42)), kBlue, "pavrel unknown");
    DS::version = Version::quinto;
    // Entries 2 to 5 equal pavrel's dark row, while entries 0 and 1 are the plate and white that
    // quinto puts into its other sets too.
    const Entry quintoDark[6] = {kQuintoPlate, W, {215, 92.5f, 35, 0x072959}, {0, 0, 62.5f, 0x9F9F9F}, W, W};
    ExpectSet(ui_kit::Resources::GetColors(UIColors::dark), quintoDark, "quinto dark");
    // The plate and white are laid over the base blue row. Entry 2 therefore stays at 202/100/100
    // and does not become quinto's own blue front, 235/75/95.
    const Entry quintoUnknown[6] = {kQuintoPlate, W, kBlue[2], kBlue[3], kBlue[4], kBlue[5]};
    ExpectSet(ui_kit::Resources::GetColors(static_cast<UIColors>(42)), quintoUnknown, "quinto unknown");
}

TEST_F(PaletteTest, SelmarReplacesBackAndFront) {
    DS::version = Version::selmar;
    // What selmar changes in one base row: entries 1 and 2 in each case, entry 0 just where a real
    // hex figure is given.
    struct Repl {
        UIColors color;
        Entry e0, e1, e2;  // e0.hex == 0xFFFFFFFF: keep the base entry 0
    };
    // Lies above the 24-bit range, so it cannot be mistaken for a colour, not even for white,
    // 0xFFFFFF.
    constexpr uint32_t kKeep = 0xFFFFFFFF;
    const Repl table[] = {
        {UIColors::blue, {0, 0, 0, kKeep}, {207, 87, 75, 0x1974BF}, {203, 80, 95, 0x30A8F2}},
        {UIColors::gold, {0, 0, 0, kKeep}, {30, 87, 75, 0xBF6C19}, {35, 80, 100, 0xFFAA33}},
        {UIColors::green, {0, 0, 0, kKeep}, {153, 100, 72, 0x00B865}, {130, 80, 95, 0x30F251}},
        {UIColors::red, {0, 0, 0, kKeep}, {350, 87, 75, 0xBF1935}, {5, 75, 95, 0xF24C3D}},
        {UIColors::purple, {0, 0, 0, kKeep}, {285, 87, 75, 0x9619BF}, {295, 80, 95, 0xE230F2}},
        {UIColors::grey, {220, 25, 50, 0x606A80}, {219, 25, 50, 0x606B80}, {219, 12, 75, 0xA8B0BF}},
    };
    // The expected set starts as a copy of the base row and is then partly overwritten. Blue
    // becomes 218/100/100, 207/87/75 and 203/80/95, followed by its base entries 3 to 5. Orange
    // and pink have no replacement, so selmar must return them exactly as the base table has them.
    for (const Row& base : kBase) {
        Entry expected[6];
        for (int i = 0; i < 6; ++i) expected[i] = base.e[i];
        for (const Repl& r : table)
            if (r.color == base.color) {
                // Grey is the one row that passes this test; the other five keep their base entry
                // 0.
                if (r.e0.hex != kKeep) expected[0] = r.e0;
                expected[1] = r.e1;
                expected[2] = r.e2;
            }
        ExpectSet(ui_kit::Resources::GetColors(base.color), expected, std::string("selmar ") + Name(base.color));
    }
}

TEST_F(PaletteTest, QuintoPlatesAndFronts) {
    DS::version = Version::quinto;
    struct Front {
        UIColors color;
        Entry e2;
    };
    // Colours without a front here keep entry 2 of the base row. Pink, for example, stays black
    // there.
    const Front fronts[] = {{UIColors::blue, {235, 75, 95, 0x3D4CF2}},
                            {UIColors::gold, {15, 75, 95, 0xF26A3D}},
                            {UIColors::green, {150, 100, 82.5f, 0x00D269}},
                            {UIColors::red, {355, 75, 95, 0xF23D4C}}};
    for (const Row& base : kBase) {
        Entry expected[6];
        for (int i = 0; i < 6; ++i) expected[i] = base.e[i];
        // The plate and white go into each row before the fronts are looked up, so they do not
        // depend on the colour.
        expected[0] = kQuintoPlate;
        expected[1] = W;
        for (const Front& f : fronts)
            if (f.color == base.color) expected[2] = f.e2;
        ExpectSet(ui_kit::Resources::GetColors(base.color), expected, std::string("quinto ") + Name(base.color));
    }
}

TEST_F(PaletteTest, OutlineReplacesEntryZeroInEveryVariant) {
    // An alpha other than 1 shows that the custom colour is passed on whole, with its alpha.
    DS::customUIOutlineColor = Rgba(0.1f, 0.2f, 0.3f, 0.4f);
    struct Case {
        UIDesignOutline outline;
        Rgba expected;
    };
    const Case cases[] = {
        {UIDesignOutline::white, Rgba(1, 1, 1, 1)},
        {UIDesignOutline::black, Rgba(0, 0, 0, 1)},
        {UIDesignOutline::green, Hsv(150, 100, 75)},
        {UIDesignOutline::red, Hsv(350, 100, 87.5f)},
        {UIDesignOutline::blue, Hsv(218, 100, 100)},
        {UIDesignOutline::gold, Hsv(35, 100, 100)},
        {UIDesignOutline::custom, Rgba(0.1f, 0.2f, 0.3f, 0.4f)},
        {UIDesignOutline::bluegrey, Hsv(220, 25, 37.5f)},
    };
    // Runs 4 variants by 8 outlines by 8 colours, 256 combinations. The settings are assigned
    // before each call because GetColors reads them at the time of the call.
    for (Version v : {Version::drovik, Version::selmar, Version::quinto, Version::pavrel})
        for (const Case& c : cases)
            for (const Row& row : kBase) {
                DS::version = v;
                DS::uiOutline = c.outline;
                // A reference into the shared array. It is checked at once, since the next
                // GetColors call overwrites what it shows.
                const auto& set = ui_kit::Resources::GetColors(row.color);
                EXPECT_TRUE(Near(set[0], c.expected)) << Name(row.color) << " outline " << static_cast<int>(c.outline)
                                                      << " variant " << static_cast<int>(v);
                // The other entries do not follow the outline.
                DS::uiOutline = UIDesignOutline::colored;
                // Copied by value on purpose: a reference would point at the array that the next
                // call refills, and the comparison would then test an entry against itself.
                Rgba back = ui_kit::Resources::GetColors(row.color)[1];
                DS::uiOutline = c.outline;
                EXPECT_TRUE(Near(ui_kit::Resources::GetColors(row.color)[1], back));
            }
    // colored keeps the colour's own entry 0: red in drovik is 340/100/75.
    DS::version = Version::drovik;
    DS::uiOutline = UIDesignOutline::colored;
    EXPECT_TRUE(Near(ui_kit::Resources::GetColors(UIColors::red)[0], Hsv(340, 100, 75)));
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
