// The shell around a level's end on the real scenes and templates: the level events go out
// before the outcome is acted on, taps wait while the end is pending, level numbers at the ends
// of the int range, the attribution key's start-up warning, saves that fail, and the developer
// keys of a windowed development run.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "content/GameContent.h"
#include "engine/core/Application.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Text.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/GameScript.h"
#include "game/shell/LevelText.h"
#include "game/shell/SaveNotice.h"
#include "services/LocalServices.h"
#include "services/RunRecord.h"
#include "tests/shell/FlowFixture.h"
#include "tests/support/Quoted.h"

using engine::Application;
using engine::FindObjectsOfType;
using engine::GameObject;
using engine::KeyCode;
using engine::Log;
using engine::RuntimePlatform;
using engine::SceneManager;
using engine::Text;
using engine::Time;
using engine::Vec3;

namespace {
namespace fs = std::filesystem;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

fs::path Game() { return fs::read_symlink("/proc/self/exe").parent_path() / "valtoris"; }

class LevelEndScenario : public FlowFixture {
protected:
    void TearDown() override {
        Config::Settings::AFKey.clear();
        FlowFixture::TearDown();
    }
    // The real scenes up to the game scene, with its fade over: ready for the player's tap.
    void ToGameScene(const ContentOptions& options = {}) {
        RegisterContent(options);
        SceneManager::LoadSceneImmediate(0);
        ASSERT_GT(StepUntilScene(1, 3.0), 0.0);
        StepSeconds(1.5);
    }
    void TapToStart() { Tap(360, 640); }
    // The level's story as the services heard it: progression events as "status name", app
    // events by name.
    static std::vector<std::string> Story() {
        std::vector<std::string> r;
        for (const auto& e : EventLog::Events()) {
            if (e.value("service", "") == "analytics" && e.value("kind", "") == "progression")
                r.push_back(e.value("status", "") + " " + e.value("name", ""));
            else if (e.value("service", "") == "app_events" && e.contains("name"))
                r.push_back(e.value("name", ""));
        }
        return r;
    }
    static std::vector<std::string> Progression() {
        std::vector<std::string> r;
        for (const std::string& s : Story())
            if (s.rfind("start ", 0) == 0 || s.rfind("complete ", 0) == 0 || s.rfind("fail ", 0) == 0) r.push_back(s);
        return r;
    }
    static std::string Caption() {
        for (LevelText* t : FindObjectsOfType<LevelText>())
            if (Text* text = t->gameObject()->GetComponent<Text>()) return text->text;
        return "";
    }
    int32_t SavedLevel() {
        Data saved;
        return ReadSave(saved) ? saved.currentLevel : -999;
    }
    void Accepted() {
        Values::privacyPolicyAccepted = true;
        SA::Hide::Save();
    }
};
}  // namespace

// A developer key ends the level with no delay: the level events must still go out before the
// outcome is reported, the level advanced and the progress saved.
TEST_F(LevelEndScenario, EndWithNoDelaySendsTheLevelEventsBeforeTheOutcomeIsActedOn) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        TearDown();
        SetUp();
        Accepted();
        ToGameScene();
        TapToStart();
        ASSERT_TRUE(SA::Hide::isGame);
        SA::End(win, 0.0f);
        const std::vector<std::string> sent{"start 1", "FIRST", "LevelCompleted", "LevelData"};
        EXPECT_EQ(Story(), sent) << "nothing of the outcome happens inside End";
        EXPECT_EQ(Values::currentLevel, 0);
        EXPECT_EQ(SavedLevel(), 0);
        EXPECT_TRUE(GameScript::EndPending());

        Step();
        std::vector<std::string> after = sent;
        after.push_back(win ? "complete 1" : "fail 1");
        EXPECT_EQ(Story(), after);
        EXPECT_EQ(Values::currentLevel, win ? 1 : 0);
        EXPECT_EQ(SavedLevel(), win ? 1 : 0);
        EXPECT_FALSE(GameScript::EndPending());
        EXPECT_NE(GameScript::ShownPanelButton(), nullptr);
    }
}

TEST_F(LevelEndScenario, TapsWhileTheEndIsPendingDoNotStartTheLevelAgain) {
    Accepted();
    ToGameScene();
    TapToStart();
    ASSERT_TRUE(SA::Hide::isGame);
    SA::End(true, 1.0f);
    for (int i = 0; i < 3; ++i) {
        StepSeconds(0.25);
        TapToStart();
        EXPECT_FALSE(SA::Hide::isGame) << "tap " << i;
    }
    StepSeconds(0.5);
    EXPECT_EQ(Progression(), (std::vector<std::string>{"start 1", "complete 1"}));
    EXPECT_EQ(Values::currentLevel, 1);
    EXPECT_NE(GameScript::ShownPanelButton(), nullptr) << "the win panel is up";
}

// The save file holds any int (its format is fixed); the game shows and counts from a negative
// index as the first level, and at the top of the range stays there instead of wrapping.
TEST_F(LevelEndScenario, LevelNumbersSaturateAtTheTopAndANegativeIndexIsTheFirstLevel) {
    struct Case {
        int32_t stored;
        const char* caption;
        std::string number;
        int32_t savedAtStart, savedAfterWin;
    } cases[] = {
        // Kept as stored until a level is won.
        {-5, "LEVEL 1", "1", -5, 1},
        {std::numeric_limits<int32_t>::min(), "LEVEL 1", "1", std::numeric_limits<int32_t>::min(), 1},
        {kMax - 1, "LEVEL 2147483647", "2147483647", kMax - 1, kMax},
        {kMax, "LEVEL 2147483647", "2147483647", kMax, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        Data stored;
        stored.privacyPolicyAccepted = true;
        stored.currentLevel = c.stored;
        std::string error;
        ASSERT_TRUE(SaveFile::Write(savePath(), stored, error)) << error;
        ToGameScene();
        EXPECT_EQ(Caption(), c.caption);
        EXPECT_EQ(SavedLevel(), c.savedAtStart) << "the start-up save";
        TapToStart();
        ASSERT_TRUE(SA::Hide::isGame);
        SA::End(true, 0.0f);
        Step();
        EXPECT_EQ(Progression(), (std::vector<std::string>{"start " + c.number, "complete " + c.number}));
        ASSERT_EQ(RunRecord::levels.size(), 1u);
        EXPECT_EQ(std::to_string(RunRecord::levels[0].number), c.number);
        EXPECT_EQ(Values::currentLevel, c.savedAfterWin);
        EXPECT_EQ(SavedLevel(), c.savedAfterWin);
    }
}

// The event log never says more than the save: when a level's "complete" event goes out, the
// save on the disk already holds the next level, so a process killed between the two leaves
// them agreeing.
TEST_F(LevelEndScenario, TheCompleteEventGoesOutAfterTheSaveThatRecordsIt) {
    struct SaveAtComplete : LocalAnalytics {
        std::function<int32_t()> savedLevel;
        std::vector<int32_t>* seen;
        void NewProgressionEvent(ProgressionStatus status, const std::string& name) override {
            if (status == ProgressionStatus::Complete) seen->push_back(savedLevel());
            LocalAnalytics::NewProgressionEvent(status, name);
        }
    };
    std::vector<int32_t> seen;
    auto analytics = std::make_unique<SaveAtComplete>();
    analytics->savedLevel = [this] { return SavedLevel(); };
    analytics->seen = &seen;
    Services::Install(std::move(analytics), std::make_unique<LocalAppEvents>(), std::make_unique<LocalAttribution>(),
                      std::make_unique<LocalHaptics>());
    Accepted();
    ToGameScene();
    TapToStart();
    ASSERT_TRUE(SA::Hide::isGame);
    SA::End(true, 0.0f);
    Step();
    EXPECT_EQ(seen, (std::vector<int32_t>{1})) << "the save held level index 1 when level 1 was reported complete";
}

TEST_F(LevelEndScenario, AnEmptyAttributionKeyIsNamedOnceAtStartUpAndAKeyNeverIs) {
    struct Case {
        const char* key;
        size_t warnings;
    } cases[] = {{"", 1}, {"Ab3dEf6hIj9lMn2pQr5tUv", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        Config::Settings::AFKey = c.key;
        Accepted();
        ToGameScene();
        // A reload of the game scene does not start the services again.
        SA::LoadScene(-1);
        StepSeconds(1.0);
        EXPECT_EQ(Log::Count("VALTORIS_AF_KEY"), c.warnings);
        if (c.warnings) EXPECT_TRUE(Log::Contains("assets/settings.json"));
        if (*c.key) EXPECT_FALSE(Log::Contains(c.key)) << "the key itself is never logged";
    }
}

// A disk that takes no byte: every save fails. The game plays on, each failure is counted, and
// the player is told once, briefly, without the notice catching a tap.
TEST_F(LevelEndScenario, FailedSavesAreCountedAndNoticedOnceOnScreen) {
    Accepted();
    // The kernel's file-size limit at zero for this test, its signal ignored so that each write
    // fails.
    struct DiskFull {
        rlimit saved{};
        void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
        DiskFull() {
            ::getrlimit(RLIMIT_FSIZE, &saved);
            rlimit none = saved;
            none.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &none);
        }
        ~DiskFull() {
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, previous);
        }
    } full;
    ToGameScene();
    ASSERT_TRUE(SaveNotice::scr) << "the notice outlives the loading scene";
    EXPECT_EQ(SA::Hide::saveFailures, 1) << "the start-up save";
    EXPECT_TRUE(SaveNotice::scr->showing());
    EXPECT_TRUE(Log::Contains("Progress not saved"));

    StepSeconds(SaveNotice::kShowSeconds);
    EXPECT_FALSE(SaveNotice::scr->showing()) << "a few seconds, then gone";
    TapToStart();
    ASSERT_TRUE(SA::Hide::isGame) << "the notice never catches a tap";
    SA::End(true, 0.0f);
    Step();
    EXPECT_EQ(SA::Hide::saveFailures, 2);
    EXPECT_EQ(Values::currentLevel, 1) << "progress goes on in memory";
    Step();
    EXPECT_FALSE(SaveNotice::scr->showing()) << "only the first failure is shown";
}

// In a windowed development run "f" starts the level (DeveloperOnly) and the screenshot tool's
// pause lives on "p": one key must not do both.
TEST_F(LevelEndScenario, WindowedDevelopmentRunFStartsTheLevelOnceAndPPauses) {
    platform().identity = RuntimePlatform::LinuxPlayer;
    Application::platform = RuntimePlatform::LinuxPlayer;
    Accepted();
    ContentOptions dev;
    dev.dev = true;
    ToGameScene(dev);
    ASSERT_NE(GameObject::Find("SA_Screenshots"), nullptr) << "the windowed run has the desk tool";
    PlayerScript* p = PlayerScript::scr.get();
    ASSERT_NE(p, nullptr);
    PressKey(KeyCode::F);
    EXPECT_TRUE(SA::Hide::isGame);
    EXPECT_EQ(Time::timeScale, 1.0f) << "F does not pause";
    Vec3 at = p->transform()->position();
    StepSeconds(0.5);
    EXPECT_GT(Vec3::Distance(p->transform()->position(), at), 1.0f) << "the character runs";
    EXPECT_EQ(Progression(), (std::vector<std::string>{"start 1"}));

    PressKey(KeyCode::P);
    EXPECT_EQ(Time::timeScale, 0.0f);
    PressKey(KeyCode::P);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

// The same through the game binary: the run report names how many saves failed.
TEST_F(LevelEndScenario, TheRunReportCountsTheSavesThatFailed) {
    ASSERT_TRUE(fs::exists(Game())) << Game();
    for (bool broken : {true, false}) {
        SCOPED_TRACE(broken ? "another game holds the folder, so no save is written" : "a healthy folder");
        fs::path data = fs::path(dataDir) / (broken ? "broken" : "healthy"), report = data / "report.json";
        fs::create_directories(data);
        int lock = broken ? ::open((data / "data.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644) : -1;
        if (broken) ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
        std::string cmd = Quoted(Game()) + " --headless --autoplay=1 --seed 1 --data-dir " + Quoted(data) +
                          " --report " + Quoted(report) + " >/dev/null 2>" + Quoted(data / "err.txt");
        int rc = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc));
        EXPECT_EQ(WEXITSTATUS(rc), 0);
        std::ifstream in(report);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(j.is_object());
        ASSERT_EQ(j["levels"].size(), 1u);
        // The start-up save, the accepted privacy question, and the advance after a win.
        int expected = broken ? 2 + (j["levels"][0]["outcome"] == "win" ? 1 : 0) : 0;
        EXPECT_EQ(j["save_failures"], expected);
        EXPECT_EQ(j["values"]["privacyPolicyAccepted"], true);
        if (lock >= 0) ::close(lock);
    }
}
