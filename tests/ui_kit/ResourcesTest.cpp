// Corner radii, icon sets, fonts and drop shadows from ui_kit::Resources.
#include <fstream>
#include <set>
#include <string>

#include "KitFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Rgba.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "game/ui_kit/FontList.h"
#include "game/ui_kit/IconArt.h"

using engine::Destroy;
using engine::GameObject;
using engine::Log;
using engine::Rgba;
using engine::Shadow;
using engine::Sprite;

using namespace StandardAssets;
using kit_test::Near;

namespace {
class ResourcesTest : public KitFixture {};

// The ten icons of one set. An icon added to Icons must be added here too, or the picture test
// passes over it.
std::vector<std::shared_ptr<Sprite>> All(const ui_kit::Resources::Icons& s) {
    return {s.ad, s.shop, s.lock, s.settings, s.haptic, s.sound, s.back, s.restart, s.alert, s.x};
}
}  // namespace

// GetShape() reads the shape and colour design at each call, so one Resources instance serves
// every case.
TEST_F(ResourcesTest, ButtonRadiiByShapeAndColourDesign) {
    struct Case {
        UIShapeDesign shape;
        UIColorDesign design;
        float a, b, c, d;
    };
    // Mono and outer share their values in every shape; inner differs from them for rounded and
    // edge, while round gives 100 throughout. The last two cases cast 7 to a shape or a design
    // outside the three used above, and either one alone turns the whole result to zero.
    const Case cases[] = {
        {UIShapeDesign::round, UIColorDesign::mono, 100, 100, 100, 100},
        {UIShapeDesign::round, UIColorDesign::outer, 100, 100, 100, 100},
        {UIShapeDesign::round, UIColorDesign::inner, 100, 100, 100, 100},
        {UIShapeDesign::rounded, UIColorDesign::mono, 37.5f, 37.5f, 30, 25},
        {UIShapeDesign::rounded, UIColorDesign::outer, 37.5f, 37.5f, 30, 25},
        {UIShapeDesign::rounded, UIColorDesign::inner, 37.5f, 32.5f, 32.5f, 27.5f},
        {UIShapeDesign::edge, UIColorDesign::mono, 20, 20, 15, 12.5f},
        {UIShapeDesign::edge, UIColorDesign::outer, 20, 20, 15, 12.5f},
        {UIShapeDesign::edge, UIColorDesign::inner, 20, 15, 15, 10},
        {static_cast<UIShapeDesign>(7), UIColorDesign::inner, 0, 0, 0, 0},
        {UIShapeDesign::round, static_cast<UIColorDesign>(7), 0, 0, 0, 0},
    };
    ui_kit::Resources* r = MakeResources();
    for (const Case& c : cases) {
        DS::uiShapeDesign = c.shape;
        DS::uiColorDesign = c.design;
        ui_kit::DataBlock d = r->GetShape(UIType::Button);
        // Names the case in any failure below as shape/design numbers, since the value checks do
        // not say which row they belong to.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.shape)) + "/" + std::to_string(static_cast<int>(c.design)));
        EXPECT_FLOAT_EQ(d.a, c.a);
        EXPECT_FLOAT_EQ(d.b, c.b);
        EXPECT_FLOAT_EQ(d.c, c.c);
        EXPECT_FLOAT_EQ(d.d, c.d);
        EXPECT_EQ(d.e, 0.0f);
        EXPECT_EQ(d.f, 0.0f);
        // A panel gets zeros under every shape and design, so the settings must affect only the
        // button here.
        ui_kit::DataBlock panel = r->GetShape(UIType::Panel);
        for (float v : {panel.a, panel.b, panel.c, panel.d, panel.e, panel.f}) EXPECT_EQ(v, 0.0f);
    }
}

TEST_F(ResourcesTest, IconSetFollowsTheVariant) {
    ui_kit::Resources* r = MakeResources();
    struct Case {
        Version version;
        const ui_kit::Resources::Icons* set;
    };
    // The pointers lead into r itself. Pavrel has no set of its own in this table and answers with
    // selmar's icons.
    const Case cases[] = {{Version::drovik, &r->drovik},
                          {Version::selmar, &r->selmar},
                          {Version::quinto, &r->quinto},
                          {Version::pavrel, &r->selmar}};
    for (const Case& c : cases) {
        DS::version = c.version;
        const auto& s = *c.set;
        // Compares the sprite handles, not the pictures, so GetIcon() must hand out the very
        // sprite stored in the set and not a copy with equal pixels.
        EXPECT_EQ(r->GetIcon(UIIcon::Lock), s.lock);
        EXPECT_EQ(r->GetIcon(UIIcon::Ad), s.ad);
        EXPECT_EQ(r->GetIcon(UIIcon::Shop), s.shop);
        EXPECT_EQ(r->GetIcon(UIIcon::Settings), s.settings);
        EXPECT_EQ(r->GetIcon(UIIcon::Sound), s.sound);
        EXPECT_EQ(r->GetIcon(UIIcon::Haptic), s.haptic);
        EXPECT_EQ(r->GetIcon(UIIcon::Back), s.back);
        EXPECT_EQ(r->GetIcon(UIIcon::Restart), s.restart);
        EXPECT_EQ(r->GetIcon(UIIcon::Alert), s.alert);
        EXPECT_EQ(r->GetIcon(UIIcon::x), s.x);
        // The icons are numbered 0 to 9, so 10 is the first value past the end; it falls back to
        // the ad icon.
        EXPECT_EQ(r->GetIcon(static_cast<UIIcon>(10)), s.ad);
    }
}

TEST_F(ResourcesTest, ThirtyDistinctIconsWithInk) {
    ui_kit::Resources* r = MakeResources();
    // The pictures' bytes as strings: GCC 12 at -O3 warns, wrongly, of an overread when it
    // compares byte vectors in a set.
    std::set<std::string> pictures;
    for (const auto* set : {&r->drovik, &r->selmar, &r->quinto})
        for (const auto& sprite : All(*set)) {
            // Stops the test here, because the lines below read through both pointers.
            ASSERT_TRUE(sprite && sprite->texture) << "an icon has no picture";
            const auto& px = sprite->texture->rgba();
            int inked = 0;
            // Pixels are four bytes each with alpha last, so starting at 3 and stepping by 4
            // visits only the alphas. A pixel counts as ink when it is more than about half
            // opaque.
            for (size_t i = 3; i < px.size(); i += 4) inked += px[i] > 128;
            int total = static_cast<int>(px.size() / 4);
            // Readable at a glance: neither a speck nor a filled square.
            EXPECT_GT(inked, total / 25) << sprite->name;
            // For a 64 x 64 icon, 4096 pixels, the two bounds ask for more than 163 and fewer than
            // 3072 inked pixels.
            EXPECT_LT(inked, total * 3 / 4) << sprite->name;
            pictures.insert(std::string(px.begin(), px.end()));
        }
    // Three sets of ten. Icons with identical bytes collapse into one entry of the set, so a
    // picture used twice brings the count below 30.
    EXPECT_EQ(pictures.size(), 30u);
}

TEST_F(ResourcesTest, FontsFromTheListByConfiguredName) {
    // Must come before MakeResources(): SetUp cleared the shared instance, and this is the only
    // point in the test where it is missing.
    EXPECT_EQ(ui_kit::Resources::GetFont(), nullptr) << "no Resources instance: no font";
    ui_kit::Resources* r = MakeResources();
    // The order is the contract: position i is both the value of UIFont and the slot in fonts, so
    // reordering any one of the three breaks the match.
    const char* families[5] = {"League Spartan", "Bebas Neue", "Quicksand", "eurofurence", "Liberation Sans"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(r->fonts[static_cast<size_t>(i)]) << families[i] << " did not load";
        // Looks for the name within the family name, so a font that reports extra words around it
        // still passes.
        EXPECT_NE(r->fonts[static_cast<size_t>(i)]->familyName.find(families[i]), std::string::npos)
            << r->fonts[static_cast<size_t>(i)]->familyName;
        DS::uiFont = static_cast<UIFont>(i);
        EXPECT_EQ(ui_kit::Resources::GetFont(), r->fonts[static_cast<size_t>(i)]);
    }
    // A value with no font behind it falls back to slot 0.
    DS::uiFont = static_cast<UIFont>(9);
    EXPECT_EQ(ui_kit::Resources::GetFont(), r->fonts[0]);
}

TEST_F(ResourcesTest, BadFontListLinesAreLoggedAndSkipped) {
    std::string list = dataDir + "/fonts.list";
    {
        // The inner block closes the file, which flushes it to disk before Load() reads it.
        std::ofstream out(list);
        out << "# test list\n"
            << "Tommy /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf\n"
            << "Valken /nowhere/Missing.ttf\n"
            << "Fancy /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf\n";
    }
    auto fonts = ui_kit::FontList::Load(list);
    EXPECT_TRUE(fonts[2]);
    EXPECT_FALSE(fonts[1]);
    EXPECT_FALSE(fonts[0]);
    EXPECT_TRUE(Log::Contains(list + ": Valken: font file /nowhere/Missing.ttf is missing"));
    EXPECT_TRUE(Log::Contains(list + ": line 4: unknown font name 'Fancy'"));
    // A list that cannot be read still returns all the slots, each empty, and leaves a log line
    // instead of throwing.
    auto none = ui_kit::FontList::Load(dataDir + "/absent.list");
    for (const auto& f : none) EXPECT_FALSE(f);
    EXPECT_TRUE(Log::Contains(dataDir + "/absent.list: cannot be read"));
}

TEST_F(ResourcesTest, SetShadowAddsOneShadowAndDisablesTheOldOnes) {
    GameObject* label = Create("Label");
    DS::textShadow = false;
    // Each call adds another Shadow and removes none, so the count equals the number of calls.
    // With textShadow off, even ShadowEnabled leaves every one of them disabled.
    for (int call = 1; call <= 3; ++call) {
        ui_kit::Resources::SetShadow(label, UIShadow::ShadowEnabled);
        auto shadows = label->GetComponents<Shadow>();
        ASSERT_EQ(shadows.size(), static_cast<size_t>(call));
        for (Shadow* s : shadows) EXPECT_FALSE(s->enabled());
    }

    DS::textShadow = true;
    DS::Colors::shadowColor = Rgba(0.1f, 0.2f, 0.3f, 0.4f);
    DS::shadowOffset = {2.0f, -5.0f};
    GameObject* icon = Create("Icon");
    ui_kit::Resources::SetShadow(icon, UIShadow::ShadowEnabled);
    // The second call does two things: it switches off the shadow from the first call, and it adds
    // its own, which None leaves off. That new shadow still takes its colour and offset from the
    // settings, as checked below.
    ui_kit::Resources::SetShadow(icon, UIShadow::None);
    auto shadows = icon->GetComponents<Shadow>();
    ASSERT_EQ(shadows.size(), 2u);
    EXPECT_FALSE(shadows[0]->enabled()) << "the earlier shadow is switched off";
    EXPECT_FALSE(shadows[1]->enabled()) << "None: the new shadow is off";
    EXPECT_TRUE(Near(shadows[1]->effectColor, Rgba(0.1f, 0.2f, 0.3f, 0.4f)));
    EXPECT_EQ(shadows[1]->effectDistance.x, 2.0f);
    EXPECT_EQ(shadows[1]->effectDistance.y, -5.0f);

    ui_kit::Resources::SetShadow(icon, UIShadow::ShadowEnabled);
    // Fetched again because the earlier list was made before the third shadow existed. The newest
    // comes last, and it is the one that may be on.
    shadows = icon->GetComponents<Shadow>();
    ASSERT_EQ(shadows.size(), 3u);
    EXPECT_TRUE(shadows[2]->enabled());
    ui_kit::Resources::SetShadow(nullptr, UIShadow::ShadowEnabled);  // a missing object is skipped
}

TEST_F(ResourcesTest, CreatePublishesTheInstance) {
    EXPECT_FALSE(ui_kit::Resources::scr);
    ui_kit::Resources* r = MakeResources();
    EXPECT_EQ(ui_kit::Resources::scr.get(), r);
    // The object is destroyed and a frame is run before the check. The shared pointer is not
    // cleared by the test, so it must read as empty by itself once its component is gone.
    Destroy(r->gameObject());
    Step();
    EXPECT_FALSE(ui_kit::Resources::scr) << "a destroyed instance reads as missing";
}
