/*
 * Drives the SA calls that start and end a level, send events, pulse haptics, size the camera and
 * load scenes, and checks what comes out in the logs and records. SA reaches components through
 * the ShellLinks slots: LinkedComponents fills them and writes its calls into the fixture's list,
 * while tests that leave them empty follow the path for missing components. Values, the links, the
 * logs and RunRecord are process-wide, so loops over cases must clear them by hand between rows.
 */
#include <cmath>

#include "ShellFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Rgba.h"
#include "engine/render/Camera.h"
#include "services/RunRecord.h"

using engine::Camera;
using engine::Component;
using engine::Event;
using engine::GameObject;
using engine::Instantiate;
using engine::Log;
using engine::Object;
using engine::Prefab;
using engine::Rgba;
using engine::Scene;
using engine::SceneManager;
using engine::Time;

namespace {
using Calls = std::vector<std::string>;

// Stands in for the components SA reaches: installs every link with itself as the owner and
// records each call, with the running flag as it was at that moment.
class LinkedComponents : public Component {
public:
    // Belongs to the fixture and is set just after the component is added. The handlers
    // dereference it unchecked, so it must be set before SA makes its first recorded call.
    Calls* calls = nullptr;
    int health = 57;
    Event<> fadeDone;
    void Awake() override {
        // note is local to Awake, so the handlers below keep their own copies of it. It still
        // reads calls through this, so no handler may run once the component is gone.
        auto note = [this](const std::string& s) { calls->push_back(s + (SA::Hide::isGame ? " (running)" : "")); };
        ShellLinks::tutorialNone.Set(this, [=] { note("tutorial None"); });
        ShellLinks::playerMove.Set(this, [=](bool move) { note(move ? "player Move(true)" : "player Move(false)"); });
        ShellLinks::playerHealth.Set(this, [this] { return health; });
        ShellLinks::cameraFollow.Set(this, [=] { note("camera Follow"); });
        ShellLinks::gameStartGame.Set(this, [=] { note("game StartGame"); });
        // The delay is recorded in whole tenths, so that 2.0 becomes "game End 20" and the text
        // does not depend on how a float is printed.
        ShellLinks::gameEnd.Set(this, [=](float d) { note("game End " + std::to_string(static_cast<int>(d * 10))); });
        ShellLinks::stagesInitialize.Set(this, [=](int n) { note("stages Initialize " + std::to_string(n)); });
        ShellLinks::stagesActivateNext.Set(this, [=] { note("stages ActivateNextStage"); });
        ShellLinks::fillBarShow.Set(this, [=] { note("fill bar shown"); });
        // Hands out the address of the member, so a test that invokes fadeDone plays the part of a
        // fade that has finished.
        ShellLinks::fadeEvent.Set(this, [this] { return &fadeDone; });
        ShellLinks::fadeStart.Set(this, [=](bool in) { note(in ? "fade in" : "fade out"); });
    }
};

// Stands in for the persistent start-up component that runs the haptic cool-down.
class CooldownDriver : public Component {
public:
    // The cool-down advances only when it is fed time, so the haptics tests add this component
    // first. It passes unscaled time, which slow motion does not stretch.
    void LateUpdate() override { HapticCooldown::CheckHaptic(Time::unscaledDeltaTime); }
};

class FacadeTest : public ShellFixture {
protected:
    LinkedComponents* AddLinks() {
        Prefab p{"linked", [this](GameObject& root) { root.AddComponent<LinkedComponents>()->calls = &calls; }};
        return Instantiate(&p)->GetComponent<LinkedComponents>();
    }
    std::vector<nlohmann::json> AppEvents(const std::string& name) { return EventLog::Find("app_events", name); }
    Calls calls;
};
}  // namespace

// None of the four expected calls carries the "(running)" mark that note adds when the flag is
// set, which is what proves that the flag comes last.
TEST_F(FacadeTest, StartGame_RunsItsStepsInOrderAndSetsTheRunningFlagLast) {
    AddLinks();
    SA::StartGame();
    EXPECT_EQ(calls, (Calls{"tutorial None", "player Move(true)", "camera Follow", "game StartGame"}));
    EXPECT_TRUE(SA::Hide::isGame);
    auto& events = EventLog::Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].value("kind", ""), "progression");
    EXPECT_EQ(events[0].value("status", ""), "start");
    EXPECT_EQ(events[0].value("name", ""), "1");
    EXPECT_EQ(events[1].value("name", ""), "FIRST");
    EXPECT_FALSE(Log::Contains("missing"));
}

TEST_F(FacadeTest, FirstStart_SendsFirstOnceUntilTheProcessEndsWithoutASave) {
    SA::StartGame();
    SA::End(false, 0);
    SA::StartGame();
    EXPECT_EQ(AppEvents("FIRST").size(), 1u);
    EXPECT_FALSE(Values::firstStart);
    EXPECT_EQ(EventLog::Find("analytics").size(), 2u) << "no guard: each start sends its start event";

    // A file saved before that first start still says firstStart: the next run sends it again.
    Values::ResetToDefaults();
    // The defaults are saved while firstStart is still true. The start that follows clears the
    // flag in memory only, so the file keeps the old value.
    SA::Hide::Save();
    SA::StartGame();
    Values::ResetToDefaults();
    // Set to false by hand so that a true value after Load can only have come from the file.
    Values::firstStart = false;
    SA::Hide::Load();
    EXPECT_TRUE(Values::firstStart);
    SA::StartGame();
    // One FIRST from the first two starts, one after the reset to defaults and one after the load
    // make three.
    EXPECT_EQ(AppEvents("FIRST").size(), 3u);
}

TEST_F(FacadeTest, ProgressionStartNamesTheLevelShownToThePlayer) {
    // currentLevel counts from zero and the event names the level from one, so index 255 has to be
    // sent as "256".
    for (int index : {0, 9, 255, 1000}) {
        EventLog::Clear();
        Values::currentLevel = index;
        SA::StartGame();
        auto starts = EventLog::Find("analytics", std::to_string(index + 1));
        ASSERT_EQ(starts.size(), 1u) << index;
        EXPECT_EQ(starts[0].value("status", ""), "start");
    }
    Values::currentLevel = 0;
    EXPECT_EQ(SA::GetLevelText(), "LEVEL 1");
    Values::currentLevel = 9;
    EXPECT_EQ(SA::GetLevelText(), "LEVEL 10");
    EXPECT_EQ(SA::GetLevel(), 9);
}

TEST_F(FacadeTest, End_SendsBothLevelEventsAtOnceAndRecordsTheResult) {
    struct Case {
        bool win;
        bool linked;
        const char* log;
        const char* outcome;
        int health;
    } cases[] = {{true, true, "endTrue", "win", 57}, {false, false, "endFalse", "lose", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        EventLog::Clear();
        Log::Clear();
        RunRecord::levels.clear();
        ShellLinks::ClearAll();
        calls.clear();
        if (c.linked) AddLinks();
        Values::currentLevel = 4;
        Values::neededTime = 42.5f;
        SA::StartGame();
        // Drops what StartGame sent, so that the list below holds only the two events of End.
        EventLog::Clear();

        SA::End(c.win, 2.0f);
        EXPECT_TRUE(Log::Contains(c.log));
        EXPECT_FALSE(SA::Hide::isGame);
        ASSERT_TRUE(Values::levelCompleted.has_value());
        EXPECT_EQ(*Values::levelCompleted, c.win);
        EXPECT_EQ(Values::currentLevel, 4) << "the advance belongs to the game screen, after the delay";

        auto& events = EventLog::Events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].value("name", ""), "LevelCompleted");
        EXPECT_FALSE(events[0].contains("value"));
        EXPECT_EQ(events[0]["params"], (nlohmann::json{{"level", 0}}));
        EXPECT_EQ(events[1].value("name", ""), "LevelData");
        EXPECT_EQ(events[1].value("value", 0.0), 1.0);
        EXPECT_EQ(events[1]["params"], (nlohmann::json{{"level", 0}, {"neededtime", 42.5}, {"completed", c.win}}));

        ASSERT_EQ(RunRecord::levels.size(), 1u);
        // The record counts levels from one: currentLevel 4 is stored as number 5.
        EXPECT_EQ(RunRecord::levels[0].number, 5);
        EXPECT_EQ(RunRecord::levels[0].outcome, c.outcome);
        EXPECT_DOUBLE_EQ(RunRecord::levels[0].seconds, 42.5);
        EXPECT_EQ(RunRecord::levels[0].finalHealth, c.health);
        if (c.linked)
            EXPECT_EQ(calls.back(), "game End 20");
        else
            EXPECT_TRUE(Log::Contains("SA.End: GameScript missing, skipped"));
    }
}

TEST_F(FacadeTest, EventsSwitchedOff_LogTheGermanErrorAndSendNothing) {
    Config::Settings::logEvents = false;
    SA::StartGame();
    SA::End(true, 0);
    SA::SendEvents(SA::EventType::LevelFinish, 3);
    EXPECT_EQ(EventLog::Count("app_events", ""), 0u);
    // The error is logged once for each refused call, not for each event: End would otherwise send
    // two events, yet the three calls above give three lines.
    EXPECT_EQ(Log::Count("Events sind ausgeschaltet. In Config.Settings logEvents true setzen."), 3u);
    EXPECT_FALSE(Values::firstStart) << "the first start is used up all the same";
    EXPECT_EQ(EventLog::Find("analytics").size(), 1u) << "progression events do not depend on it";
}

// levelCompleted has no value until a level ends, and the key is then left out altogether instead
// of being sent as false.
TEST_F(FacadeTest, LevelDataBeforeAnyOutcome_LeavesCompletedOut) {
    SA::SendEvents(SA::EventType::LevelFinish, 2);
    auto data = AppEvents("LevelData");
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0]["params"], (nlohmann::json{{"level", 2}, {"neededtime", 0.0}}));
}

TEST_F(FacadeTest, MissingComponents_AreSkippedWithALogLineEachAndALevelStillRuns) {
    SA::StartGame();
    for (const char* c : {"TutorialScript", "PlayerScript", "CameraScript", "GameScript"})
        EXPECT_TRUE(Log::Contains(std::string("SA.StartGame: ") + c + " missing")) << c;
    EXPECT_TRUE(SA::Hide::isGame);
    SA::Stages(3);
    SA::ActivateNextStage();
    SA::SetFill(0.25f);
    // Stages and ActivateNextStage each log their own line, hence two.
    EXPECT_EQ(Log::Count("StageScript missing"), 2u);
    EXPECT_TRUE(Log::Contains("LevelFillBar missing"));
    // The fill value is stored even though there is no bar to show it.
    EXPECT_FLOAT_EQ(Values::fillBar, 0.25f);
}

TEST_F(FacadeTest, LinksOfADestroyedComponentReadAsMissing) {
    LinkedComponents* links = AddLinks();
    Object::Destroy(links->gameObject());
    // Runs a frame so that the destruction has taken effect before SA looks at the links; the
    // links pointer must not be used after this.
    Step();
    SA::StartGame();
    SA::End(true, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Log::Contains("PlayerScript missing"));
    EXPECT_EQ(RunRecord::levels.at(0).finalHealth, 0);
}

TEST_F(FacadeTest, StageAndFillCallsReachTheirComponents) {
    AddLinks();
    SA::Stages(3);
    SA::ActivateNextStage();
    SA::SetFill(0.5f);
    EXPECT_EQ(calls, (Calls{"stages Initialize 3", "stages ActivateNextStage", "fill bar shown"}));
    EXPECT_FLOAT_EQ(Values::fillBar, 0.5f);
    // No StartGame has run and the calls above carry no running mark, so this first true cannot
    // come from the flag as it stood.
    EXPECT_TRUE(SA::IsGame(true));
    EXPECT_TRUE(SA::IsGame());
    EXPECT_FALSE(SA::IsGame(false));
}

TEST_F(FacadeTest, AddLevel_AdvancesAndSaves) {
    Values::currentLevel = 2;
    SA::AddLevel();
    EXPECT_EQ(Values::currentLevel, 3);
    // Zeroed so that the 3 must come back from the file, which shows that AddLevel itself wrote
    // the save.
    Values::currentLevel = 0;
    SA::Hide::Load();
    EXPECT_EQ(Values::currentLevel, 3);
}

TEST_F(FacadeTest, Haptics_OnePulsePerCooldownAndOnlyWithEveryGateOpen) {
    Create("start-up")->AddComponent<CooldownDriver>();
    struct Case {
        bool available, on;
        size_t pulses;
        bool readyAfter;
    } cases[] = {{true, true, 1, false}, {false, true, 0, true}, {true, false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "available " << c.available << " on " << c.on);
        EventLog::Clear();
        // Without this the cool-down begun in the first row would carry over, and the later rows
        // would not find haptics ready.
        HapticCooldown::Reset();
        Values::hapticAvailable = c.available;
        Values::hapticOn = c.on;
        SA::PlayHaptic(HapticKind::LightImpact);
        // Three frames of 1/60 s stay below the 0.1 s cool-down, so in the first row the second
        // request is dropped and haptics are still not ready.
        Step(3);  // 0.05 s of real time
        SA::PlayHaptic(HapticKind::Success);
        EXPECT_EQ(EventLog::Count("haptics", ""), c.pulses);
        EXPECT_EQ(HapticCooldown::hapticReady, c.readyAfter) << "a dropped request starts no cool-down";
    }
}

TEST_F(FacadeTest, Haptics_CooldownRunsOnRealTimeEvenInSlowMotion) {
    Create("start-up")->AddComponent<CooldownDriver>();
    Values::hapticAvailable = true;
    // If the cool-down followed game time, its 0.1 s would last a full real second here and the
    // loop would see far fewer than eight pulses.
    Time::timeScale = 0.1f;
    auto requestEveryFrame = [&] {
        double end = Time::unscaledTimeAsDouble + 1.0;
        // The small slack keeps rounding in the summed frame times from adding one more frame.
        while (Time::unscaledTimeAsDouble < end - 1e-9) {
            SA::PlayHaptic(HapticKind::MediumImpact);
            Step();
        }
    };
    requestEveryFrame();
    auto pulses = EventLog::Find("haptics");
    // Ten pulses is the ideal of one every 0.1 s. The cool-down can end only on a frame, so a
    // pulse every seventh of 60 frames, which gives nine, must pass too.
    ASSERT_GE(pulses.size(), 8u);
    EXPECT_LE(pulses.size(), 10u);
    for (size_t i = 1; i < pulses.size(); ++i)
        EXPECT_GE(pulses[i]["t"].get<double>() - pulses[i - 1]["t"].get<double>(), 0.1 - 1e-6);
}

TEST_F(FacadeTest, CameraScale_GrowsOnlyOnScreensTallerThanOneToTwo) {
    struct Case {
        int w, h;
        float scale;
    } cases[] = {{1080, 2340, 1.21875f}, {1080, 1920, 1.0f}, {1536, 2048, 1.0f}, {720, 1600, 1.25f}, {720, 1280, 1.0f}};
    // The pass without a camera has to come first, because the camera made in the second pass
    // stays. Both expect the same scales, so the result depends on the screen alone.
    for (bool withCamera : {false, true}) {
        if (withCamera) {
            CreateMainCamera();
            ASSERT_NE(Camera::main(), nullptr);
        }
        for (const Case& c : cases) {
            SetScreen(c.w, c.h);
            EXPECT_FLOAT_EQ(SA::CameraScale(), c.scale) << c.w << "x" << c.h << (withCamera ? " camera" : "");
        }
    }
}

TEST_F(FacadeTest, GetColor_TakesHueInDegreesAndTheRestInPercent) {
    Rgba c = SA::GetColor(220, 100, 50, 37.5f);
    EXPECT_EQ(c, Config::DesignSettings::Colors::shadowColor);
    EXPECT_NEAR(c.a, 0.375f, 1e-6f);
    // This overload keeps the colour and replaces the alpha, which it takes as a fraction: 0.1
    // here, where the call above gives 37.5 percent.
    Rgba keep = SA::GetColor(Rgba{0.2f, 0.4f, 0.6f, 1.0f}, 0.1f);
    EXPECT_NEAR(keep.g, 0.4f, 1e-6f);
    EXPECT_NEAR(keep.a, 0.1f, 1e-6f);
}

TEST_F(FacadeTest, LoadScene_WaitsForTheFadeAndAnActionReplacesEveryListener) {
    int scene1Builds = 0;
    SceneManager::RegisterScene(1, "Game", [&](Scene&) { ++scene1Builds; });
    SceneManager::LoadSceneImmediate(1);
    // The load just above made scene 1 active and may already have counted a build, so counting
    // starts afresh here.
    scene1Builds = 0;
    LinkedComponents* fade = AddLinks();

    // An index of -1 stands for the active scene, which is scene 1 here.
    SA::LoadScene(-1);
    EXPECT_EQ(calls, (Calls{"fade out"}));
    Step();
    EXPECT_EQ(scene1Builds, 0) << "nothing loads before the fade is opaque";
    fade->fadeDone.Invoke();
    Step();
    EXPECT_EQ(scene1Builds, 1) << "the active scene is reloaded";

    fade = AddLinks();
    int actions = 0;
    // The count stands at 1 from the reload above. If this listener or the one from the plain
    // LoadScene survived the call with an action, it would rise to 2.
    fade->fadeDone.AddListener([&] { ++scene1Builds; });
    SA::LoadScene(-1);
    SA::LoadScene(-1, [&] { ++actions; });
    fade->fadeDone.Invoke();
    Step();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(scene1Builds, 1) << "the action is the only listener";
}

TEST_F(FacadeTest, LoadScene_WithoutAFadeSwitchesAtOnce) {
    int builds = 0;
    SceneManager::RegisterScene(1, "Game", [&](Scene&) { ++builds; });
    SA::LoadScene(1);
    Step();
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(Log::Contains("Fade missing"));
    int actions = 0;
    SA::LoadScene(1, [&] { ++actions; });
    // Checked without a Step: with no fade to wait for, the action runs inside the LoadScene call
    // itself, whereas the scene switch above is checked after a frame.
    EXPECT_EQ(actions, 1);
}
