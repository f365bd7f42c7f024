/*
 * Builds the settings screen in code, drives it through button clicks or direct ChangeOption
 * calls, and checks what follows in four places: the buttons' colours and captions, the global
 * Values, the save file, and the logs of pulses and opened pages. The screen takes its first look
 * from the state it finds, so a test sets the variant and the options before it calls
 * MakeSettings. Pulses are subject to a cool-down, so simulated time has to pass between two that
 * are meant to count separately.
 */
#include "FlowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/shell/SettingsScript.h"
#include "game/ui_kit/Button.h"
#include "game/ui_kit/ButtonClick.h"
#include "game/ui_kit/ButtonScript.h"
#include "game/ui_kit/ButtonTemplate.h"
#include "game/ui_kit/Resources.h"

using engine::GameObject;
using engine::Instantiate;
using engine::Log;
using engine::PointerEventData;
using engine::Prefab;
using engine::Ref;

namespace {
using StandardAssets::UIColors;
using StandardAssets::Version;

class SettingsTest : public FlowFixture {
protected:
    // One settings screen per variant, each with a sound, a haptics and a privacy button bound
    // to ChangeOption, as the game scene has them.
    SettingsScript* MakeSettings() {
        ui_kit::Resources::Create();
        // The builder captures nothing and works only from the root it is handed, so this local
        // prefab may go out of scope while the tests keep using the instance.
        Prefab screen{"Settings", [](GameObject& root) {
                          auto* settings = root.AddComponent<SettingsScript>();
                          // The first entry spells out std::pair so that the braced entries after
                          // it can convert to the same type. The names become the page names that
                          // the variants test compares.
                          for (auto [set, name] : {std::pair{&settings->drovik, "drovik"},
                                                   {&settings->selmar, "selmar"},
                                                   {&settings->quinto, "quinto"},
                                                   {&settings->pavrel, "pavrel"}}) {
                              GameObject* page = GameObject::Create(name, root.transform());
                              set->settings = page;
                              // The position in the caption list is the number passed to
                              // ChangeOption: 0 sound, 1 haptics, 2 privacy. Reordering the
                              // captions would rewire the buttons.
                              int option = 0;
                              for (const char* caption : {"sound", "haptic", "privacy"}) {
                                  ui_kit::ButtonTemplate::Settings s;
                                  s.name = caption;
                                  s.text = caption;
                                  GameObject* b = ui_kit::ButtonTemplate::Create(page->transform(), s);
                                  // The listener holds a Ref, not the raw pointer, so a click
                                  // after the screen is destroyed does nothing. The option is
                                  // captured by value; by reference, it would dangle once the
                                  // builder returned.
                                  Ref<SettingsScript> ref(settings);
                                  b->GetComponent<ui_kit::ButtonClick>()->onClick.AddListener([ref, option] {
                                      if (ref) ref->ChangeOption(option);
                                  });
                                  // Only the first two buttons are kept in the set, as they are
                                  // the ones whose look changes. The privacy test therefore calls
                                  // ChangeOption(2) directly.
                                  if (option == 0) set->soundButton = b->GetComponent<ui_kit::ButtonScript>();
                                  if (option == 1) set->hapticButton = b->GetComponent<ui_kit::ButtonScript>();
                                  ++option;
                              }
                          }
                      }};
        return Instantiate(&screen)->GetComponent<SettingsScript>();
    }
    static ui_kit::Button& Of(const Ref<ui_kit::ButtonScript>& b) { return b->button; }
    static std::string Caption(const Ref<ui_kit::ButtonScript>& b) { return Of(b).buttonText->text; }
    // Enters at the click component, so the listener and the button's own pulse both run, but no
    // screen position or hit test is involved.
    static void Click(const Ref<ui_kit::ButtonScript>& b) {
        PointerEventData e;
        b->gameObject()->GetComponent<ui_kit::ButtonClick>()->OnPointerClick(e);
    }
};
}  // namespace

TEST_F(SettingsTest, HapticsButton_TurnsRedStoresTheOptionAndSilencesPulses) {
    // Set by hand, because this test never loads scene 0, where the start-up decides it.
    Values::hapticAvailable = true;
    SettingsScript* settings = MakeSettings();
    EXPECT_EQ(Of(settings->selmar.soundButton).uiColor, UIColors::green);
    EXPECT_EQ(Of(settings->selmar.hapticButton).uiColor, UIColors::green);
    EXPECT_EQ(Caption(settings->selmar.soundButton), "SOUND") << "selmar keeps the button's own caption";

    SA::PlayHaptic(HapticKind::Success);
    EXPECT_EQ(EventLog::Find("haptics").size(), 1u) << "pulses play while the option is on";
    // Half a second outlasts the cool-down of the pulse just played.
    StepSeconds(0.5);

    Click(settings->selmar.hapticButton);
    EXPECT_EQ(Of(settings->selmar.hapticButton).uiColor, UIColors::red);
    EXPECT_EQ(Of(settings->selmar.soundButton).uiColor, UIColors::green);
    EXPECT_FALSE(Values::hapticOn);
    // Memory is set to the opposite of what was saved, so the false seen after Load can only have
    // come from the file.
    Values::hapticOn = true;
    SA::Hide::Load();
    EXPECT_FALSE(Values::hapticOn) << "saved at once";

    // Counted after the haptics click, so whatever that click played is already in the number. The
    // wait that follows rules out the cool-down as the reason for the silence.
    size_t pulses = EventLog::Find("haptics").size();
    StepSeconds(0.5);
    SA::PlayHaptic(HapticKind::Success);
    Click(settings->selmar.soundButton);  // a button's own click pulse is silenced too
    EXPECT_EQ(EventLog::Find("haptics").size(), pulses);
}

// Each press is checked in memory, on the button and in the file, so a toggle that skipped one of
// the three would show up.
TEST_F(SettingsTest, SoundButtonTwice_ReturnsToOnAndSavesEachTime) {
    SettingsScript* settings = MakeSettings();
    auto& sound = settings->selmar.soundButton;
    settings->ChangeOption(0);
    EXPECT_FALSE(Values::soundOn);
    EXPECT_EQ(Of(sound).uiColor, UIColors::red);
    Data saved;
    ASSERT_TRUE(ReadSave(saved));
    EXPECT_FALSE(saved.soundOn);
    settings->ChangeOption(0);
    EXPECT_TRUE(Values::soundOn);
    EXPECT_EQ(Of(sound).uiColor, UIColors::green);
    ASSERT_TRUE(ReadSave(saved));
    EXPECT_TRUE(saved.soundOn);
}

TEST_F(SettingsTest, PrivacyButton_OpensThePageAndSavesOnceWithUnchangedValues) {
    SettingsScript* settings = MakeSettings();
    // A fresh install is at level 0, so a 3 in the file shows that the current values were
    // written, not defaults.
    Values::currentLevel = 3;
    // No save may exist yet; otherwise the read below could succeed on an older file.
    ASSERT_FALSE(std::filesystem::exists(savePath()));
    settings->ChangeOption(2);
    ASSERT_EQ(platform().openedURLs.size(), 1u);
    EXPECT_EQ(platform().openedURLs[0], "https://valtoris.example/privacy");
    Data saved;
    ASSERT_TRUE(ReadSave(saved));
    EXPECT_EQ(saved.currentLevel, 3);
    EXPECT_TRUE(saved.soundOn);
    EXPECT_TRUE(saved.hapticOn);
    EXPECT_TRUE(Values::soundOn);
    EXPECT_TRUE(Values::hapticOn);

    // With no address configured the page is not opened and the player is told nothing false.
    Config::MarketingSettings::privacyPolicyURL.clear();
    // The count of opened pages stays at 1 from the first call, and the log names the missing key.
    settings->ChangeOption(2);
    EXPECT_EQ(platform().openedURLs.size(), 1u);
    EXPECT_TRUE(Log::Contains("privacyPolicyURL"));
}

TEST_F(SettingsTest, Variants_ShowTheirOwnScreenAndDrovikWritesOnOff) {
    struct Case {
        Version version;
        const char* shown;
        bool onOff;
    } cases[] = {{Version::drovik, "drovik", true},
                 {Version::selmar, "selmar", false},
                 {Version::quinto, "quinto", false},
                 {Version::pavrel, "pavrel", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Each row gets a fresh fixture. The framework's own SetUp and TearDown surround the loop,
        // so the calls stay paired.
        TearDown();
        SetUp();
        // Set after SetUp, which resets the shell's state, and before MakeSettings, which builds
        // the screen from it.
        Config::DesignSettings::version = c.version;
        // With sound on and haptics off, drovik's row shows both of its texts, ON and OFF, in one
        // pass.
        Values::hapticOn = false;
        SettingsScript* settings = MakeSettings();
        for (auto* set : {&settings->drovik, &settings->selmar, &settings->quinto, &settings->pavrel})
            EXPECT_EQ(set->settings->activeSelf(), set->settings->name == c.shown) << set->settings->name;
        SettingsScript::Version* v = c.version == Version::drovik   ? &settings->drovik
                                     : c.version == Version::selmar ? &settings->selmar
                                     : c.version == Version::quinto ? &settings->quinto
                                                                    : &settings->pavrel;
        // The buttons were created with lower-case text, so SOUND also shows that the kit turns
        // captions into capitals.
        EXPECT_EQ(Caption(v->soundButton), c.onOff ? "ON" : "SOUND");
        EXPECT_EQ(Caption(v->hapticButton), c.onOff ? "OFF" : "HAPTIC");
        EXPECT_EQ(Of(v->hapticButton).uiColor, UIColors::red);
    }
}
