// The shell's whole flow, headless, on the real scenes and level files: a first start on a
// fresh data folder, the privacy question, level 1 played to a win by the autopilot (which only
// touches the screen), and the win panel's button.
#include <algorithm>

#include "app/Autopilot.h"
#include "app/WebPage.h"
#include "content/GameContent.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vec2.h"
#include "engine/ui/AlertDialog.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/TutorialScript.h"
#include "game/shell/CanvasChecker.h"
#include "game/shell/GameScript.h"
#include "game/shell/LevelText.h"
#include "game/shell/StageScript.h"
#include "game/shell/StaticObjects.h"
#include "services/RunRecord.h"
#include "tests/shell/FlowFixture.h"

using engine::AlertDialog;
using engine::CanvasScaler;
using engine::FindObjectsOfType;
using engine::GameObject;
using engine::KeyCode;
using engine::Log;
using engine::RectTransform;
using engine::Ref;
using engine::SceneManager;
using engine::Screen;
using engine::Text;
using engine::Vec2;

namespace {
// The tests share one pattern: set the saved state and options, register the content, load scene
// 0, then step frames until scene 1 is active. The order matters, because the scene objects come
// up from the registered content and the static Values. The two helpers below read the event log
// and the live scene at the moment of the call, so call them after the frames whose effect is to
// be checked.
class ShellScenarioTest : public FlowFixture {
protected:
    // Joins status and name without a separator, in the order the log returns the events: status
    // "start" with name "1" gives "start1". An event lacking either field contributes an empty
    // part instead of throwing.
    static std::vector<std::string> Named(const std::string& service, const std::string& name) {
        std::vector<std::string> r;
        for (auto& e : EventLog::Find(service, name)) r.push_back(e.value("status", "") + e.value("name", ""));
        return r;
    }
    // The first level label that has a Text beside it decides. With no such label the result is
    // "", so a comparison with "LEVEL 1" fails plainly instead of running into a null pointer.
    static std::string Caption() {
        for (LevelText* t : FindObjectsOfType<LevelText>())
            if (Text* text = t->gameObject()->GetComponent<Text>()) return text->text;
        return "";
    }
};
}  // namespace

TEST_F(ShellScenarioTest, FreshInstall_AcceptPlayLevelOneToAWinAndTakeThePanelsButton) {
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(0);
    ASSERT_TRUE(AlertDialog::IsShowing());
    Data saved;
    // The save must be readable before the question is answered, with the answer still no. The
    // same read after the win finds yes, so the change comes from the play in between.
    ASSERT_TRUE(ReadSave(saved));
    EXPECT_FALSE(saved.privacyPolicyAccepted);

    // The same pilot serves both waits: it is handed to StepUntil for the dialog here and for the
    // whole level further down, so what it has done so far carries over.
    Autopilot pilot(1);
    ASSERT_TRUE(StepUntil([] { return ActiveIndex() == 1; }, 5.0, &pilot)) << "accepted and switched";
    // StepUntil stops as soon as scene 1 is active. One more frame lets the scene's objects run
    // before their state is read.
    Step();
    EXPECT_TRUE(Values::privacyPolicyAccepted);
    // The game scene opens on the menu, its screens scaled to the phone.
    ASSERT_TRUE(CanvasChecker::scr);
    EXPECT_TRUE(CanvasChecker::scr->menu()->activeSelf());
    EXPECT_FALSE(CanvasChecker::scr->game()->activeSelf());
    EXPECT_EQ(CanvasChecker::scr->menu()->GetComponent<CanvasScaler>()->matchWidthOrHeight, 0.0f);
    EXPECT_EQ(Caption(), "LEVEL 1");

    ASSERT_TRUE(StepUntil([&] { return pilot.finished(); }, 300.0, &pilot));
    // Exactly one level must be on record, and the check has to be an ASSERT because the next line
    // indexes the first element.
    ASSERT_EQ(RunRecord::levels.size(), 1u);
    EXPECT_EQ(RunRecord::levels[0].outcome, "win");
    // The button's name tells the outcome apart: a win offers NextButton, a loss RetryButton, as
    // the variants test below expects.
    GameObject* button = GameScript::ShownPanelButton();
    ASSERT_NE(button, nullptr) << "the win panel is up";
    EXPECT_EQ(button->name, "NextButton");

    ASSERT_TRUE(ReadSave(saved));
    // The stored level runs one behind the caption: after this win it is 1, and the next scene
    // shows "LEVEL 2".
    EXPECT_EQ(saved.currentLevel, 1);
    EXPECT_TRUE(saved.privacyPolicyAccepted);
    EXPECT_EQ(EventLog::Find("app_events", "FIRST").size(), 1u);
    // Comparing the whole list checks count and order together: one start, then one completion,
    // and no further event under the name "1".
    EXPECT_EQ(Named("analytics", "1"), (std::vector<std::string>{"start1", "complete1"}));
    EXPECT_EQ(EventLog::Find("app_events", "LevelCompleted").size(), 1u);
    auto data = EventLog::Find("app_events", "LevelData");
    ASSERT_EQ(data.size(), 1u);
    // The fallback is false, so an event without the field fails here just like one that says the
    // level was not completed.
    EXPECT_TRUE(data[0]["params"].value("completed", false));

    // The panel's button, tapped like a player would once the panel has popped up: the next
    // level comes behind the fade.
    StepSeconds(1.0);
    // A Ref turns false once its object is destroyed, and the reload check below relies on that. A
    // raw pointer would stay non-null after the scene is gone.
    Ref<GameScript> before = GameScript::scr;
    // The tap point comes from the button's own screen rectangle, so the test keeps working if the
    // panel is laid out differently.
    Vec2 at = RectTransform::Find(button)->screenRect().center();
    Tap(at.x, at.y);
    StepSeconds(1.0);
    EXPECT_FALSE(before) << "the game scene was reloaded";
    ASSERT_TRUE(GameScript::scr);
    EXPECT_EQ(Caption(), "LEVEL 2");
    EXPECT_TRUE(CanvasChecker::scr->menu()->activeSelf());
    EXPECT_FALSE(Log::Contains("missing")) << "every link the level flow uses is in the scene";
}

// The page tells its player (and the browser test) when a tap starts the level. A tap in the
// very first frame it says so must start it: while the game scene's cover still fades in it
// catches taps, so that is not yet such a frame.
TEST_F(ShellScenarioTest, TheFirstFrameThePageCallsTappableATapOnTheRoadStartsTheLevel) {
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(0);
    ASSERT_TRUE(AlertDialog::IsShowing());
    Vec2 accept = AlertDialog::Current()->positiveButtonRect().center();
    Tap(accept.x, accept.y);
    // Builds the page state anew at each call. A stored copy would keep showing the frame in which
    // it was taken.
    auto state = [] { return WebPage::State(0); };
    // The wait ends in the first frame that reports tappable, and the tap below follows without
    // another Step. An extra frame in between would let a report that comes one frame too early
    // pass.
    ASSERT_TRUE(StepUntil([&] { return state()["tappable"].get<bool>(); }, 5.0)) << "the level's start screen";
    EXPECT_FALSE(state()["playing"].get<bool>());
    Tap(Screen::width * 0.5f, Screen::height * 0.3f);
    EXPECT_TRUE(state()["playing"].get<bool>()) << "the tap on the road started the level";
}

TEST_F(ShellScenarioTest, SecondStart_SkipsTheQuestionAndSwitchesWithinASecond) {
    Values::privacyPolicyAccepted = true;
    // Save writes the current Values to disk and the reset then clears them in memory. The yes
    // found at the end of the test can therefore come only from reading the file back.
    SA::Hide::Save();
    Values::ResetToDefaults();
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(0);
    EXPECT_FALSE(AlertDialog::IsShowing());
    double switched = StepUntilScene(1, 3.0);
    // The lower bound is 0.5 + 0.267, about 0.767 s, which leaves a window of some 0.13 s below
    // the 0.9 limit. A wait that never reached the scene fails here too, since success is a value
    // above 0.
    EXPECT_GT(switched, 0.5 + 1.0 / 3.75);
    EXPECT_LT(switched, 0.9);
    EXPECT_TRUE(Values::privacyPolicyAccepted);
}

TEST_F(ShellScenarioTest, EveryVariantBuildsItsOwnScreensInTheRealScenes) {
    using StandardAssets::Version;
    for (auto [version, name] : {std::pair{Version::drovik, "drovik"},
                                 {Version::selmar, "selmar"},
                                 {Version::quinto, "quinto"},
                                 {Version::pavrel, "pavrel"}}) {
        SCOPED_TRACE(name);
        // Each variant gets a fresh fixture. The calls stay paired: the first TearDown closes the
        // SetUp made by the test framework, and the framework's own TearDown closes the last SetUp
        // made here.
        TearDown();
        SetUp();
        // The version has to be set after the fresh SetUp and before the scene loads, since the
        // loading screen checked next is already the variant's own.
        Config::DesignSettings::version = version;
        Values::privacyPolicyAccepted = true;
        RegisterContent(ContentOptions{});
        SceneManager::LoadSceneImmediate(0);
        Step();
        for (const char* other : {"drovik", "selmar", "quinto", "pavrel"}) {
            GameObject* loading = GameObject::Find(std::string("Loading_") + other);
            // Both directions are checked: the variant's own screen must exist and the other three
            // must not. For "selmar", finding Loading_drovik fails just as missing Loading_selmar
            // does.
            EXPECT_EQ(loading != nullptr, std::string(other) == name) << "loading screen " << other;
        }
        ASSERT_GT(StepUntilScene(1, 3.0), 0.0);
        Step();
        // Repeats that check for one kind of screen. Call it after the step that brings the screen
        // up, as with "Game_" after StartGame and "Lose_" after End.
        auto only = [&](const std::string& prefix) {
            for (const char* other : {"drovik", "selmar", "quinto", "pavrel"}) {
                GameObject* go = GameObject::Find(prefix + other);
                EXPECT_EQ(go != nullptr, std::string(other) == name) << prefix << other;
            }
        };
        only("Menu_");
        only("Level_");
        SA::StartGame();
        only("Game_");
        SA::End(false, 0.0f);
        Step(2);
        only("Lose_");
        ASSERT_NE(GameScript::ShownPanelButton(), nullptr);
        EXPECT_EQ(GameScript::ShownPanelButton()->name, "RetryButton");
        StaticObjects::scr->OpenSettings();
        only("Settings_");
        // Checked inside the loop, so a failure carries the trace with the variant's name.
        EXPECT_FALSE(Log::Contains("missing"));
    }
}

TEST_F(ShellScenarioTest, SettingsOverTheMenu_PutTheMenusPromptAwayAndBackAgain) {
    Values::privacyPolicyAccepted = true;
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(0);
    ASSERT_GT(StepUntilScene(1, 3.0), 0.0);
    Step(30);
    TutorialScript* prompt = TutorialScript::scr.get();
    ASSERT_NE(prompt, nullptr);
    // Keeps which prompt was showing, so the last check demands that same one back and not just
    // some prompt.
    const TutorialScript::Tutorial onTheMenu = prompt->currentTutorial;
    ASSERT_NE(onTheMenu, TutorialScript::Tutorial::None) << "the menu shows its prompt";
    StaticObjects::scr->OpenSettings();
    // The prompt is read two frames after the switch, which leaves it time to notice the change in
    // its own update.
    Step(2);
    EXPECT_EQ(prompt->currentTutorial, TutorialScript::Tutorial::None) << "the prompt shows under the settings";
    StaticObjects::scr->OpenMenu();
    Step(2);
    EXPECT_EQ(prompt->currentTutorial, onTheMenu) << "the menu's prompt did not come back";
}

TEST_F(ShellScenarioTest, DevelopmentRun_KeysDriveTheRealGameScene) {
    Values::privacyPolicyAccepted = true;
    ContentOptions options;
    // The flag has to be set before RegisterContent receives the options.
    options.dev = true;
    RegisterContent(options);
    SceneManager::LoadSceneImmediate(0);
    ASSERT_GT(StepUntilScene(1, 3.0), 0.0);
    Step();
    PressKey(KeyCode::F);
    EXPECT_TRUE(SA::Hide::isGame);
    // G ends the level as a win: the stored level becomes 1 and the panel offers NextButton.
    PressKey(KeyCode::G);
    Step();
    EXPECT_EQ(Values::currentLevel, 1);
    EXPECT_EQ(GameScript::ShownPanelButton()->name, "NextButton");
    PressKey(KeyCode::Y);
    PressKey(KeyCode::X);
    EXPECT_EQ(StageScript::scr->stagePointScripts.size(), 3u);
    EXPECT_EQ(StageScript::scr->currentStage, 1);
}

TEST_F(ShellScenarioTest, EachCanvasTypeShowsExactlyItsScreenAndTheOverlaysAskedFor) {
    using StandardAssets::CanvasType;
    Values::privacyPolicyAccepted = true;
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(0);
    ASSERT_GT(StepUntilScene(1, 3.0), 0.0);
    Step();
    CanvasChecker* checker = CanvasChecker::scr.get();
    ASSERT_NE(checker, nullptr);
    StaticObjects* screens = StaticObjects::scr.get();
    ASSERT_NE(screens, nullptr);

    // The game scene's own canvases land in the slots of their types; it has no shop or chest.
    const std::pair<CanvasType, const char*> built[] = {{CanvasType::Game, "GameCanvas"},
                                                        {CanvasType::Menu, "MenuCanvas"},
                                                        {CanvasType::Settings, "SettingsCanvas"},
                                                        {CanvasType::Level, "LevelCanvas"},
                                                        {CanvasType::Coins, "CoinsCanvas"}};
    // Confirms every slot before the table below relies on it: expectShown dereferences these five
    // screens without a null check.
    for (auto [type, name] : built) {
        ASSERT_TRUE(checker->Screen(type)) << name;
        EXPECT_EQ(checker->Screen(type)->name, name);
    }
    EXPECT_FALSE(checker->Screen(CanvasType::None));
    EXPECT_FALSE(checker->Screen(CanvasType::Shop));
    EXPECT_FALSE(checker->Screen(CanvasType::Chest));
    EXPECT_FALSE(checker->Screen(static_cast<CanvasType>(99))) << "a type out of range has no screen";

    using Open = void (StaticObjects::*)();
    // One row: what is passed to Show, and which canvases must then be active. The two differ when
    // the screen is absent: Shop with Coins leaves Coins alone. The lists only refer to arrays
    // that live as long as `cases`, so do not copy a Case out of this test.
    struct Case {
        const char* name;
        CanvasType screen;
        std::initializer_list<CanvasType> overlays;
        Open open;  // the named switch that does the same, if any
        std::initializer_list<CanvasType> shown;
    } cases[] = {
        {"Game alone", CanvasType::Game, {}, nullptr, {CanvasType::Game}},
        {"Menu alone", CanvasType::Menu, {}, nullptr, {CanvasType::Menu}},
        {"Settings", CanvasType::Settings, {}, &StaticObjects::OpenSettings, {CanvasType::Settings}},
        {"Level alone", CanvasType::Level, {}, nullptr, {CanvasType::Level}},
        {"Coins alone", CanvasType::Coins, {}, nullptr, {CanvasType::Coins}},
        {"Menu",
         CanvasType::Menu,
         {CanvasType::Level, CanvasType::Coins},
         &StaticObjects::OpenMenu,
         {CanvasType::Menu, CanvasType::Level, CanvasType::Coins}},
        {"Game",
         CanvasType::Game,
         {CanvasType::Level, CanvasType::Coins},
         &StaticObjects::OpenGame,
         {CanvasType::Game, CanvasType::Level, CanvasType::Coins}},
        {"Settings over coins",
         CanvasType::Settings,
         {CanvasType::Coins},
         nullptr,
         {CanvasType::Settings, CanvasType::Coins}},
        {"Shop (absent)", CanvasType::Shop, {CanvasType::Coins}, &StaticObjects::OpenShop, {CanvasType::Coins}},
        {"Chest (absent)", CanvasType::Chest, {CanvasType::Coins}, &StaticObjects::OpenChest, {CanvasType::Coins}},
        {"None hides all but the overlay", CanvasType::None, {CanvasType::Level}, nullptr, {CanvasType::Level}},
    };
    // Walks all five canvases, so it also catches one left on by mistake. For {Menu, Level,
    // Coins}, both Game and Settings must be inactive.
    auto expectShown = [&](std::initializer_list<CanvasType> shown) {
        for (auto [type, name] : built) {
            bool want = std::find(shown.begin(), shown.end(), type) != shown.end();
            EXPECT_EQ(checker->Screen(type)->activeSelf(), want) << name;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From a different screen each time, so every case has something to switch.
        screens->Show(c.screen == CanvasType::Settings ? CanvasType::Game : CanvasType::Settings, {});
        screens->Show(c.screen, c.overlays);
        Step();
        expectShown(c.shown);
        // Show has just produced the expected picture, so the other screen is opened again first.
        // Without that, a named switch that did nothing would still pass.
        if (c.open) {
            screens->Show(c.screen == CanvasType::Settings ? CanvasType::Game : CanvasType::Settings, {});
            (screens->*c.open)();
            Step();
            expectShown(c.shown);
        }
    }
    EXPECT_FALSE(Log::Contains("StaticObjects")) << "the absent shop and chest are no complaint";
}
