// The publisher variants' table: every row filled in, the rows different where the design makes
// them different, and the real screens built from each row showing that row's values.
#include <set>
#include <string>

#include "FlowFixture.h"
#include "content/GameContent.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/SA.h"
#include "game/shell/StaticObjects.h"
#include "game/shell/Variants.h"

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::SceneManager;
using engine::Text;
using engine::Transform;
using StandardAssets::Version;

namespace {
// Both ends are allowed, and a NaN fails, as it compares false with everything.
bool In01(float v) { return v >= 0.0f && v <= 1.0f; }

// Returns null when the root, the path or the component is missing, so callers check one pointer
// before they use it. The settings plate check relies on this to ask whether an object exists.
RectTransform* RectAt(GameObject* root, std::string_view path) {
    Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
}

class VariantsTest : public FlowFixture {};
}  // namespace

// Needs no fixture: it reads the constant table and loads no scene.
TEST(VariantTable, EveryRowIsCompleteAndTheRowsDifferWhereTheDesignSaysTheyDo) {
    const auto all = Variant::All();
    ASSERT_EQ(all.size(), Variant::count);
    std::set<std::string> names;
    // Each row adds one entry to each set, so a set as large as the table means that no two rows
    // share the value.
    std::set<int> skies, accents, dims;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Variant& v = all[i];
        // The name is guarded here because the check that it is not null comes only later in the
        // loop.
        SCOPED_TRACE(v.name ? v.name : "(no name)");
        // The per-variant slots are written in the enumeration's order.
        EXPECT_EQ(static_cast<std::size_t>(v.version), i);
        EXPECT_EQ(v.Index(), i);
        // Compared by address: Find must hand out the table's own row, not an equal one.
        EXPECT_EQ(Variant::Find(v.version), &v);
        ASSERT_NE(v.name, nullptr);
        EXPECT_FALSE(std::string(v.name).empty());
        names.insert(v.name);
        skies.insert(static_cast<int>(v.sky));
        accents.insert(static_cast<int>(v.accent));
        // Packs the three colour channels into one number in steps of a hundredth: 0.25, 0.5 and
        // 0.75 give 255075. Alpha is left out, so two dims that differ only in opacity count as
        // the same.
        dims.insert(static_cast<int>(v.dim.r * 100) * 10000 + static_cast<int>(v.dim.g * 100) * 100 +
                    static_cast<int>(v.dim.b * 100));
        // A field left out of a row reads as zero: every size and every dim must be there.
        EXPECT_NE(v.accent, v.secondary);
        EXPECT_GT(v.dim.a, 0.5f);
        EXPECT_TRUE(In01(v.captionAnchor) && In01(v.loadBarAnchor) && In01(v.captionSide) && In01(v.hintAnchor));
        EXPECT_TRUE(v.captionAnchor > 0.5f && v.hintAnchor > 0.0f) << "the caption high, the hint above the edge";
        EXPECT_TRUE(In01(v.cornerButton.x) && v.cornerButton.y == 1.0f);
        // Together with the next line this demands a size above zero in both directions, and wider
        // than high; the loading bar below is held to the same.
        EXPECT_GT(v.captionSize.x, v.captionSize.y);
        EXPECT_GT(v.captionSize.y, 0.0f);
        EXPECT_GT(v.loadingBarSize.x, v.loadingBarSize.y);
        EXPECT_GT(v.loadingBarSize.y, 0.0f);
        EXPECT_GT(v.stagePointSize, 0.0f);
        EXPECT_GT(v.loadingTitleSize, 0);
        EXPECT_GT(v.menuTitleSize, 0);
        // The two offsets must have opposite signs, so a zero from a forgotten field fails both
        // checks.
        EXPECT_GT(v.panelBarY, 0.0f);
        EXPECT_LT(v.panelButtonY, 0.0f);
    }
    // Comparing the whole set catches a misspelt name as well as one used twice.
    EXPECT_EQ(names, (std::set<std::string>{"drovik", "selmar", "quinto", "pavrel"}));
    EXPECT_EQ(skies.size(), all.size()) << "each variant its own sky";
    EXPECT_EQ(accents.size(), all.size()) << "each variant its own accent";
    EXPECT_EQ(dims.size(), all.size()) << "each variant its own dim";

    // The kit: selmar and quinto replace colours of the base table, quinto and pavrel have a
    // dark row, pavrel draws with selmar's icons; only drovik's hint has its fingertip and only
    // drovik captions the settings buttons.
    const Variant& drovik = Variant::For(Version::drovik);
    const Variant& selmar = Variant::For(Version::selmar);
    const Variant& quinto = Variant::For(Version::quinto);
    const Variant& pavrel = Variant::For(Version::pavrel);
    EXPECT_EQ(drovik.palette, VariantPalette::base);
    EXPECT_EQ(pavrel.palette, VariantPalette::base);
    EXPECT_EQ(selmar.palette, VariantPalette::selmar);
    EXPECT_EQ(quinto.palette, VariantPalette::quinto);
    EXPECT_FALSE(drovik.darkRow || selmar.darkRow);
    EXPECT_TRUE(quinto.darkRow && pavrel.darkRow);
    EXPECT_EQ(drovik.icons, VariantIcons::drovik);
    EXPECT_EQ(selmar.icons, VariantIcons::selmar);
    EXPECT_EQ(quinto.icons, VariantIcons::quinto);
    EXPECT_EQ(pavrel.icons, VariantIcons::selmar);
    EXPECT_TRUE(drovik.startHintImage && drovik.settingsCaptions);
    for (const Variant* v : {&selmar, &quinto, &pavrel})
        EXPECT_FALSE(v->startHintImage || v->settingsCaptions) << v->name;

    // A value outside the table has no row and no slot; the default is selmar's row.
    const auto outside = static_cast<Version>(7);
    // The two lookups differ on purpose: Find reports an unknown version with null, while For
    // falls back to a row, so its callers have no null to handle.
    EXPECT_EQ(Variant::Find(outside), nullptr);
    EXPECT_EQ(&Variant::For(outside), &selmar);
    int a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(PickVariant(outside, a, b, c, d), nullptr);
    // The slots are passed in the enumeration's order, so quinto, at index 2, gets the address of
    // the third argument. The result points at the caller's own variable.
    EXPECT_EQ(PickVariant(Version::quinto, a, b, c, d), &c);
}

// Follows one path through the real content for each row: loading screen, menu and level, lost
// round, settings. At each stop it compares a few laid-out values with the table.
TEST_F(VariantsTest, TheRealScreensOfEachVariantShowItsRow) {
    for (const Variant& row : Variant::All()) {
        SCOPED_TRACE(row.name);
        // A fresh fixture for each row, so nothing built for the previous variant is left to be
        // found.
        TearDown();
        SetUp();
        // The version and the acceptance come before the load: the screens are chosen by the
        // first, and the second keeps the dialog from holding the switch to scene 1.
        Config::DesignSettings::version = row.version;
        Values::privacyPolicyAccepted = true;
        RegisterContent(ContentOptions{});
        SceneManager::LoadSceneImmediate(0);
        Step();
        const std::string name = row.name;

        // The screens carry the variant's name, so finding this one also shows that the right
        // variant was built.
        GameObject* loading = GameObject::Find("Loading_" + name);
        ASSERT_NE(loading, nullptr);
        RectTransform* bar = RectAt(loading, "Bar");
        ASSERT_NE(bar, nullptr);
        // Exact float comparison is meant here and below: the row's number should arrive in the
        // layout unchanged.
        EXPECT_EQ(bar->anchorMin().y, row.loadBarAnchor);
        RectTransform* loadBar = RectAt(loading, "Bar/LoadBar");
        ASSERT_NE(loadBar, nullptr);
        EXPECT_EQ(loadBar->sizeDelta(), row.loadingBarSize);
        RectTransform* title = RectAt(loading, "Title/GameTitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->gameObject()->GetComponent<Text>()->fontSize, row.loadingTitleSize);

        ASSERT_GT(StepUntilScene(1, 3.0), 0.0);
        Step();
        RectTransform* caption = RectAt(GameObject::Find("Level_" + name), "Caption");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->anchorMin().x, row.captionSide);
        EXPECT_EQ(caption->sizeDelta(), row.captionSize);
        GameObject* menu = GameObject::Find("Menu_" + name);
        RectTransform* hint = RectAt(menu, "StartCondition");
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->anchorMin().y, row.hintAnchor);
        RectTransform* finger = RectAt(menu, "StartCondition/HintImage");
        ASSERT_NE(finger, nullptr);
        // The image object is expected in every variant; only whether it is enabled differs.
        EXPECT_EQ(finger->gameObject()->GetComponent<Image>()->enabled(), row.startHintImage);
        RectTransform* corner = RectAt(menu, "Corner");
        ASSERT_NE(corner, nullptr);
        EXPECT_EQ(corner->anchorMin(), row.cornerButton);

        // The lose screen is reached by starting a round and ending it as lost, then giving it two
        // frames to appear.
        SA::StartGame();
        SA::End(false, 0.0f);
        Step(2);
        RectTransform* retry = RectAt(GameObject::Find("Lose_" + name), "Content/RetryButton");
        ASSERT_NE(retry, nullptr);
        EXPECT_EQ(retry->anchoredPosition().y, row.panelButtonY);

        StaticObjects::scr->OpenSettings();
        GameObject* settings = GameObject::Find("Settings_" + name);
        ASSERT_NE(settings, nullptr);
        // A row without a plate must have no such object at all, so a missing one is the right
        // result there and only a disagreement with the row fails.
        EXPECT_EQ(RectAt(settings, "Content/Plate") != nullptr, row.settingsPlate);
        RectTransform* back = RectAt(settings, "Content/BackButton");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->anchoredPosition().x, row.settingsBackX);
    }
}
