/*
 * Runs the game shell frame by frame and checks its flow: the loading scene's switch, the fade,
 * the end of a level, the screen switches, reloads and the developer keys. Builder functions
 * assemble a small game scene, the fixture loads it as scene 1, and the tests act through SA,
 * GameScript, StaticObjects or key presses. Results are read back from the scene's objects by
 * name, the event log, the save and the static Values. Static settings carry the inputs, so those
 * a scene reads at its start must be set before it loads. Time limits are in seconds with a few
 * frames of 1/60 s as slack.
 */
#include <cmath>

#include "FlowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/AlertDialog.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/shell/CanvasChecker.h"
#include "game/shell/CanvasSetup.h"
#include "game/shell/GameSceneInit.h"
#include "game/shell/GameScript.h"
#include "game/shell/StagePointScript.h"
#include "game/shell/StageScript.h"
#include "game/shell/StaticObjects.h"

using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::KeyCode;
using engine::Log;
using engine::Prefab;
using engine::Ref;
using engine::SceneManager;
using engine::Text;
using engine::Time;
using engine::Transform;
using engine::UI;

namespace {
using StandardAssets::CanvasType;

// The game scene's screens and flow, reduced to what the level end needs: five typed canvases,
// the screen switches, and a GameScript with one set of objects per publisher variant.
void BuildGameScreens() {
    auto* checker = GameObject::Create("CanvasChecker")->AddComponent<CanvasChecker>();
    // The first entry spells out std::pair because the list's element type is deduced from it; the
    // braced entries after it are converted to that type. The names arrive as const char*, hence
    // the std::string around them before anything is appended.
    for (auto [name, type] : {std::pair{"Game", CanvasType::Game},
                              {"Menu", CanvasType::Menu},
                              {"Settings", CanvasType::Settings},
                              {"Level", CanvasType::Level},
                              {"Coins", CanvasType::Coins}}) {
        Canvas* canvas = UI::CreateCanvas(std::string(name) + "Canvas");
        canvas->gameObject()->AddComponent<CanvasSetup>()->canvasType = type;
        // The checker gets its list by hand here, so a canvas added to the table above also lands
        // in the list.
        checker->c.push_back(canvas);
    }
    GameObject* screens = GameObject::Create("StaticObjects");
    screens->AddComponent<StaticObjects>();
    screens->AddComponent<GameSceneInit>();
    auto* game = GameObject::Create("GameScript")->AddComponent<GameScript>();
    // This lookup needs the canvas loop to have run. The variant objects become children of
    // GameCanvas, so they count as shown only while that canvas is active too.
    Transform* gameCanvas = GameObject::Find("GameCanvas")->transform();
    // The table holds pointers, so the loop fills the sets inside the GameScript component and not
    // copies of them.
    for (auto [name, set] : {std::pair{"drovik", &game->drovik},
                             {"selmar", &game->selmar},
                             {"quinto", &game->quinto},
                             {"pavrel", &game->pavrel}}) {
        // The tests find these objects by variant name plus suffix, for example "selmarWin", so
        // changing a suffix here means changing the lookups as well.
        set->version = GameObject::Create(std::string(name) + "Version", gameCanvas);
        set->winPanel = GameObject::Create(std::string(name) + "Win", gameCanvas);
        set->losePanel = GameObject::Create(std::string(name) + "Lose", gameCanvas);
        set->winButton = GameObject::Create(std::string(name) + "WinButton", set->winPanel->transform());
        set->loseButton = GameObject::Create(std::string(name) + "LoseButton", set->losePanel->transform());
        // Both panels start hidden, and their buttons with them as children. A panel that a test
        // later finds shown was therefore opened by the level's end.
        set->winPanel->SetActive(false);
        set->losePanel->SetActive(false);
    }
}

// A stage point: a holder whose first child is the point with its lit and unlit looks.
const Prefab kStagePoint{"point", [](GameObject& root) {
                             // The point has to be the first child of the root, and the script
                             // sits on the point, not on the root.
                             GameObject* point = GameObject::Create("Point", root.transform());
                             auto* script = point->AddComponent<StagePointScript>();
                             script->stageON = GameObject::Create("On", point->transform());
                             script->stageOFF = GameObject::Create("Off", point->transform());
                         }};

// Adds the stage points and the key handler to the normal screens. Only the selmar prefab is set,
// which suits the tests using this builder because they keep the default version. The component
// stores a pointer, and the prefab is a namespace constant that outlives every scene.
void BuildGameScreensWithDeveloperKeys() {
    BuildGameScreens();
    auto* stages = GameObject::Create("Stages")->AddComponent<StageScript>();
    stages->stagePointSelmar = &kStagePoint;
    GameObject::Create("DeveloperOnly")->AddComponent<DeveloperOnly>();
}

// Loads the game scene and offers the readings the tests share. The marker ties a test to the
// scene instance it loaded, which is how a reload is noticed even though the new scene has objects
// of the same names.
class FlowTest : public FlowFixture {
protected:
    // The game scene as scene 1, loaded directly (the start-up is tested on its own).
    void StartGameScene(void (*build)() = BuildGameScreens) {
        // The scenes must be registered before the load. The frame stepped afterwards lets the new
        // scene run once before a test looks at it.
        RegisterScenes(build);
        SceneManager::LoadSceneImmediate(1);
        Step();
        marker = GameObject::Find("GameMarker");
    }
    // Gives false for an object that does not exist as well as for a hidden one, so a false result
    // alone does not prove that the object is there. An active object under an inactive parent
    // also counts as hidden.
    static bool Shown(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
    // Lists the progression events in logged order as "status name". The name is the level number
    // counted from 1, so a start with currentLevel 4 reads "start 5".
    std::vector<std::string> Progression() {
        std::vector<std::string> r;
        for (auto& e : EventLog::Find("analytics"))
            if (e.value("kind", "") == "progression") r.push_back(e.value("status", "") + " " + e.value("name", ""));
        return r;
    }
    // Real seconds until the marker of the scene that was loaded is gone (the reload).
    double SecondsUntilReload(double limit) {
        double start = Time::unscaledTimeAsDouble;
        // Measured in unscaled time, so slow motion does not change the result. The marker is not
        // looked up again after a reload, so a second call in the same test would return after one
        // frame.
        while (Time::unscaledTimeAsDouble - start < limit) {
            Step();
            if (!marker) return Time::unscaledTimeAsDouble - start;
        }
        // A negative result means that the limit passed without a reload. The callers expect
        // positive times, so a missing reload fails their checks.
        return -1.0;
    }
    Ref<GameObject> marker;
};
}  // namespace

TEST_F(FlowTest, LoadingScene_SwitchesAfterHalfASecondAndOneFadeButNeverBeforeTheFadeIn) {
    Values::privacyPolicyAccepted = true;
    SA::Hide::Save();
    struct Case {
        const char* name;
        float fadeSpeed;
        // Bounds in real seconds. The default case allows 0.767 to 0.833 s; the slow case needs 1
        // s of fade in plus 1 s of fade out, so 2.0 to 2.05 s.
        double earliest, latest;
    } cases[] = {
        // 0.5 s of game time, the load's frame, then a fade out of 1/3.75 s.
        {"default fade", 3.75f, 0.5 + 1.0 / 3.75, 0.5 + 1.0 / 3.75 + 4.0 / 60.0},
        // A fade in of 1 s outlasts the start delay: the fade out may only begin after it.
        {"slow fade", 1.0f, 2.0, 2.0 + 3.0 / 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fixture inside the one test. The pair stays balanced with the
        // SetUp before and the TearDown after the test body, and values set before it have to be
        // set again.
        TearDown();
        SetUp();
        Values::privacyPolicyAccepted = true;
        Config::AnimationSettings::fadeSceneSpeed = c.fadeSpeed;
        RegisterScenes();
        SceneManager::LoadSceneImmediate(0);
        double switched = StepUntilScene(1, 5.0);
        EXPECT_GE(switched, c.earliest);
        EXPECT_LE(switched, c.latest);
        EXPECT_TRUE(Log::Contains("S "));
    }
}

TEST_F(FlowTest, LoadingScene_StartDelayCountsGameTime) {
    Values::privacyPolicyAccepted = true;
    RegisterScenes();
    SceneManager::LoadSceneImmediate(0);
    Time::timeScale = 0.5f;  // 0.5 s of game time now takes 1 s of real time
    double switched = StepUntilScene(1, 5.0);
    // Only the delay doubles, which gives 1.267 to 1.333 s. A fade that also followed the time
    // scale would take 0.533 s and end at about 1.533 s, past the upper bound.
    EXPECT_GE(switched, 1.0 + 1.0 / 3.75);
    EXPECT_LE(switched, 1.0 + 1.0 / 3.75 + 4.0 / 60.0);
}

TEST_F(FlowTest, Fade_TakesAQuarterSecondOfRealTimeAtAnyTimeScaleAndCallsListenersOnce) {
    StartGameScene();
    StepSeconds(0.5);  // the scene's own fade in is over
    Fade* fade = Fade::scr.get();
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->image->raycastTarget) << "a clear cover lets taps through";
    for (float scale : {1.0f, 0.1f}) {
        SCOPED_TRACE(scale);
        // At scale 0.1 a fade running on game time would need about 2.7 s, so the 2 s limit of the
        // wait below would end it first and the checks would fail.
        Time::timeScale = scale;
        int calls = 0;
        fade->StartFade(false);
        // Adding the listener after the start is early enough, since no frame runs in between. It
        // captures a local by reference, so it must be gone before this pass ends; the listener
        // count below checks that.
        fade->unityEvent.AddListener([&calls] { ++calls; });
        double start = Time::unscaledTimeAsDouble;
        while (calls == 0 && Time::unscaledTimeAsDouble - start < 2.0) Step();
        EXPECT_NEAR(Time::unscaledTimeAsDouble - start, 1.0 / 3.75, 1.5 / 60.0);
        EXPECT_FLOAT_EQ(fade->image->color.a, 1.0f);
        EXPECT_TRUE(fade->image->raycastTarget) << "an opaque cover blocks taps";
        // Another half second, longer than a whole fade, would reveal a second call.
        StepSeconds(0.5);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(fade->unityEvent.listenerCount(), 0u);
        // Fades back in so that the next pass starts from a clear cover again.
        fade->StartFade(true);
        StepSeconds(0.5);
    }
}

TEST_F(FlowTest, WinAfterDelay_ReportsThenAdvancesAndSavesThenShowsThePanel) {
    Values::currentLevel = 4;
    StartGameScene();
    SA::StartGame();
    EXPECT_TRUE(Shown("selmarVersion"));
    StepSeconds(1.0);
    // The level counts as ended now, but the report, the advance and the panel wait for the delay
    // of 2 s.
    SA::End(true, 2.0f);
    // Slow motion at the finish must not stretch the real-time delay.
    Time::timeScale = 0.2f;
    // Stops 0.05 s short of the delay to see that nothing has happened yet; the 0.1 s further down
    // crosses it. On game time at scale 0.2 the delay would last 10 s and the later checks would
    // fail.
    StepSeconds(1.95);
    EXPECT_EQ(Progression(), (std::vector<std::string>{"start 5"}));
    EXPECT_EQ(Values::currentLevel, 4);
    EXPECT_TRUE(Shown("LevelCanvas"));
    StepSeconds(0.1);
    EXPECT_EQ(Progression(), (std::vector<std::string>{"start 5", "complete 5"}));
    EXPECT_EQ(Values::currentLevel, 5);
    // Reads the save back from disk, since the value in memory does not show that the new level
    // was written.
    Data saved;
    ASSERT_TRUE(ReadSave(saved));
    EXPECT_EQ(saved.currentLevel, 5);
    EXPECT_TRUE(Shown("selmarWin"));
    EXPECT_FALSE(Shown("selmarLose"));
    EXPECT_FALSE(Shown("drovikWin"));
    EXPECT_FALSE(Shown("LevelCanvas"));
    ASSERT_NE(GameScript::ShownPanelButton(), nullptr);
    EXPECT_EQ(GameScript::ShownPanelButton()->name, "selmarWinButton");
    EXPECT_GT(Values::neededTime, 0.9f) << "the level timer ran in real time while the level ran";
}

TEST_F(FlowTest, LevelEnd_OutcomesAndTheTuningSwitch) {
    struct Case {
        const char* name;
        bool win;
        // Goes into DebugScript::ui. With it off no panel opens, but the event and the level
        // progress stay the same.
        bool ui;
        const char* event;
        // The expected currentLevel. It starts at 2, which is reported as level 3; a win raises it
        // to 3 and a loss leaves it at 2 so that the level is played again.
        int level;
        const char* panel;  // nullptr: none
    } cases[] = {
        {"win", true, true, "complete 3", 3, "selmarWin"},
        {"loss", false, true, "fail 3", 2, "selmarLose"},
        {"win without panels", true, false, "complete 3", 3, nullptr},
        {"loss without panels", false, false, "fail 3", 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Values::currentLevel = 2;
        DebugScript::ui = c.ui;
        StartGameScene();
        SA::StartGame();
        SA::End(c.win, 0.0f);
        // Even a delay of 0 is given two frames to take effect before the checks.
        Step(2);
        // Must hold before the second entry is read by index below.
        ASSERT_EQ(Progression().size(), 2u);
        EXPECT_EQ(Progression()[1], c.event);
        EXPECT_EQ(Values::currentLevel, c.level);
        // Checks both panels in each case, so a wrong panel opening beside the right one also
        // fails. The null test comes first because a std::string cannot be built from a null
        // pointer.
        for (const char* panel : {"selmarWin", "selmarLose"})
            EXPECT_EQ(Shown(panel), c.panel && std::string(c.panel) == panel) << panel;
        EXPECT_FALSE(Shown("LevelCanvas"));
        EXPECT_EQ(GameScript::ShownPanelButton() != nullptr, c.panel != nullptr);
    }
}

TEST_F(FlowTest, ReloadDuringTheEndDelay_SendsNothingAndAdvancesNothing) {
    Values::currentLevel = 4;
    StartGameScene();
    SA::StartGame();
    SA::End(true, 2.0f);
    StepSeconds(1.0);
    // Asked for 1 s into the 2 s delay. The fade takes about 0.27 s, so the scene is replaced
    // before the delay runs out.
    SA::LoadScene(-1);
    ASSERT_GT(SecondsUntilReload(1.0), 0.0);
    // Runs well past the moment at which the end would have fired, so an end that survived the
    // reload would show up in the checks.
    StepSeconds(3.0);
    EXPECT_EQ(Progression(), (std::vector<std::string>{"start 5"}));
    EXPECT_EQ(Values::currentLevel, 4);
    EXPECT_FALSE(Values::levelCompleted.has_value()) << "the scene's end resets the outcome";
    EXPECT_FALSE(Shown("selmarWin"));
    EXPECT_TRUE(Shown("MenuCanvas")) << "the reloaded scene opens on the menu";
}

TEST_F(FlowTest, Option_ReloadsBehindTheFadeNowOrAfterRealSeconds) {
    struct Case {
        const char* name;
        float t;
        float timeScale;
        // The wait plus one fade out of 0.267 s, for example 1.5 + 0.267 = 1.767 s. On game time
        // the slow case would wait 7.5 s and run into the 4 s limit.
        double expected;
    } cases[] = {
        {"Option(0)", 0.0f, 1.0f, 1.0 / 3.75},
        {"Option(1.5)", 1.5f, 1.0f, 1.5 + 1.0 / 3.75},
        {"Option(1.5) in slow motion", 1.5f, 0.2f, 1.5 + 1.0 / 3.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartGameScene();
        // Lets the scene's own fade in finish, so that the measured time holds only the wait and
        // the fade out.
        StepSeconds(0.5);
        Time::timeScale = c.timeScale;
        GameScript::scr->Option(c.t);
        double took = SecondsUntilReload(4.0);
        EXPECT_NEAR(took, c.expected, 2.5 / 60.0);
    }
}

TEST_F(FlowTest, ScreenSwitches_WithoutShopAndChestSwitchTheOtherFive) {
    StartGameScene();
    struct Case {
        const char* name;
        // A pointer to a member function, so that each row can name the method it calls on the one
        // StaticObjects instance.
        void (StaticObjects::*open)();
        bool game, menu, settings, level, coins;
    } cases[] = {
        {"OpenSettings", &StaticObjects::OpenSettings, false, false, true, false, false},
        {"OpenMenu", &StaticObjects::OpenMenu, false, true, false, true, true},
        {"OpenGame", &StaticObjects::OpenGame, true, false, false, true, true},
        {"OpenShop", &StaticObjects::OpenShop, false, false, false, false, true},
        {"OpenChest", &StaticObjects::OpenChest, false, false, false, false, true},
    };
    // The scene is not rebuilt between rows, so each opener starts from the screens the row before
    // left. OpenMenu, for instance, has to bring back the Level and Coins canvases that
    // OpenSettings closed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (StaticObjects::scr.get()->*c.open)();
        EXPECT_EQ(Shown("GameCanvas"), c.game);
        EXPECT_EQ(Shown("MenuCanvas"), c.menu);
        EXPECT_EQ(Shown("SettingsCanvas"), c.settings);
        EXPECT_EQ(Shown("LevelCanvas"), c.level);
        EXPECT_EQ(Shown("CoinsCanvas"), c.coins);
    }
    EXPECT_FALSE(Log::Contains("StaticObjects")) << "absent shop and chest are no complaint";
}

TEST_F(FlowTest, GameSceneOpensOnTheMenuAndTheLevelOpensTheVariantsGameScreen) {
    for (auto [version, name] : {std::pair{StandardAssets::Version::selmar, "selmar"},
                                 {StandardAssets::Version::drovik, "drovik"},
                                 {StandardAssets::Version::quinto, "quinto"},
                                 {StandardAssets::Version::pavrel, "pavrel"}}) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        // Set after SetUp and before the load, so that the scene starts with this variant.
        Config::DesignSettings::version = version;
        StartGameScene();
        EXPECT_TRUE(Shown("MenuCanvas"));
        EXPECT_FALSE(Shown("GameCanvas"));
        SA::StartGame();
        EXPECT_TRUE(Shown("GameCanvas"));
        EXPECT_FALSE(Shown("MenuCanvas"));
        // Exactly one of the four version objects may be visible, the one for the chosen variant.
        for (const char* other : {"drovik", "selmar", "quinto", "pavrel"})
            EXPECT_EQ(Shown((std::string(other) + "Version").c_str()), std::string(other) == name) << other;
        SA::End(true, 0.0f);
        Step(2);
        EXPECT_TRUE(Shown((std::string(name) + "Win").c_str()));
    }
}

TEST_F(FlowTest, DeveloperKeys_DoNothingInANormalRun) {
    Values::currentLevel = 2;
    // The scene does hold the key handler; developmentBuild is simply left at its default, and
    // that alone must keep the keys quiet.
    StartGameScene(BuildGameScreensWithDeveloperKeys);
    for (KeyCode k : {KeyCode::F, KeyCode::G, KeyCode::J, KeyCode::Y, KeyCode::X}) PressKey(k);
    // Long enough for a reload behind the fade, about 0.27 s, to be noticed through the marker.
    StepSeconds(1.0);
    EXPECT_FALSE(SA::Hide::isGame);
    EXPECT_TRUE(EventLog::Find("analytics").empty());
    EXPECT_TRUE(marker) << "no reload";
    EXPECT_FALSE(Log::Contains("Y"));
}

TEST_F(FlowTest, DeveloperKeys_DriveTheLevelInADevelopmentRun) {
    DeveloperOnly::developmentBuild = true;
    Values::currentLevel = 2;
    StartGameScene(BuildGameScreensWithDeveloperKeys);
    PressKey(KeyCode::F);
    EXPECT_TRUE(SA::Hide::isGame);
    EXPECT_TRUE(Shown("GameCanvas"));

    // G then J: the win is reported and advanced at once, the reload follows behind the fade.
    KeyDown(KeyCode::G);
    Step();
    KeyUp(KeyCode::G);
    KeyDown(KeyCode::J);
    Step();
    KeyUp(KeyCode::J);
    EXPECT_EQ(Progression(), (std::vector<std::string>{"start 3", "complete 3"}));
    EXPECT_EQ(Values::currentLevel, 3);
    // The lower bound proves that the fade ran: it takes about 0.27 s, while a bare reload would
    // be over within a frame or so.
    EXPECT_GT(SecondsUntilReload(1.0), 0.2);

    // Y then X four times: three points light, the fourth only warns.
    StepSeconds(0.5);
    PressKey(KeyCode::Y);
    for (int i = 0; i < 4; ++i) PressKey(KeyCode::X);
    EXPECT_EQ(Log::Count("Y"), 1u);
    EXPECT_EQ(Log::Count("X"), 4u);
    EXPECT_EQ(Log::Count("Nächste Stage aktivieren nicht möglich "), 1u);
    // The fourth press is logged like the others but does not raise the stage: four X lines, one
    // warning, stage 3.
    EXPECT_EQ(StageScript::scr->currentStage, 3);

    // H: a loss with no delay.
    PressKey(KeyCode::F);
    PressKey(KeyCode::H);
    // The win above moved currentLevel to 3, and that survived the reload, so this loss is
    // reported as level 4.
    EXPECT_EQ(Progression().back(), "fail 4");
    EXPECT_TRUE(Shown("selmarLose"));
}

TEST_F(FlowTest, DeveloperOnly_ASecondCopyDisablesItselfAndTheFirstStaysRegistered) {
    DeveloperOnly::developmentBuild = true;
    StartGameScene(BuildGameScreensWithDeveloperKeys);
    DeveloperOnly* first = DeveloperOnly::scr.get();
    ASSERT_NE(first, nullptr);
    auto* second = Create("LaterDeveloperOnly")->AddComponent<DeveloperOnly>();
    // No frame has run since the component was added, so it must disable itself while it is being
    // added.
    EXPECT_FALSE(second->enabled());
    EXPECT_EQ(DeveloperOnly::scr.get(), first);
    PressKey(KeyCode::Y);
    EXPECT_EQ(Log::Count("Y"), 1u) << "only one copy acts";
}

TEST_F(FlowTest, DeveloperOnly_CheckUIHidesEveryImageAndTextWhenTheInterfaceIsOff) {
    DeveloperOnly::developmentBuild = true;
    StartGameScene(BuildGameScreensWithDeveloperKeys);
    Canvas* canvas = UI::CreateCanvas("Extra");
    auto* image = UI::CreateRect("Image", canvas->transform())->gameObject()->AddComponent<Image>();
    auto* text = UI::CreateRect("Text", canvas->transform())->gameObject()->AddComponent<Text>();
    Step();
    EXPECT_TRUE(image->enabled());
    EXPECT_TRUE(text->enabled());
    // Switched off after a frame in which both were enabled, so the change can only come from this
    // setting. The canvas was made after the scene had loaded, so elements added later must be
    // found too.
    Config::Developer::uiActive = false;
    Step();
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(text->enabled());
    // The fade's cover belongs to the scene and not to the extra canvas, and it is switched off as
    // well.
    EXPECT_FALSE(Fade::scr->image->enabled());
}
