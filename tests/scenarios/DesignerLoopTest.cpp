// The designer's loop: `--level FILE` plays one level file with no save prepared, a refused
// file is named with its field, `--watch` restarts the level when the file changes and shows a
// refused file on screen until it is fixed; and a bot run that sees fewer levels end than it
// was asked for fails, naming the level.
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/LevelWatch.h"
#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/Values.h"
#include "tests/support/Quoted.h"
#include "tests/support/SceneFixture.h"

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;
using engine::Time;

namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

fs::path Game() { return fs::read_symlink("/proc/self/exe").parent_path() / "valtoris"; }

struct Result {
    int status = -1;
    std::string err;
};

Result RunGame(const std::string& args, const fs::path& dir) {
    fs::path err = dir / "err.txt";
    std::string cmd = Quoted(Game()) + " " + args + " >/dev/null 2>" + Quoted(err);
    int rc = std::system(cmd.c_str());
    Result r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(err);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
}

// A short straight level of the given road width: one pair of +500 gates, so a run through it
// is told apart from any shipped level by its health, and the sprint 45 units before the end.
std::string ShortLevel(float roadWidth) {
    return R"({"name": "designer's test", "roadWidth": )" + std::to_string(roadWidth) +
           R"(, "points": [[0,0,0],[0,0,150]], "objects": [
        {"kind": "gate_pair", "distance": 30, "settings": {"left": "+500", "right": "+500"}},
        {"kind": "tackle_start", "distance": 105, "settings": {"width": 40}}]})";
}

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
    // A later second than whatever was there, however coarse the file system's clock.
    static auto stamp = fs::file_time_type::clock::now();
    stamp += std::chrono::seconds(2);
    fs::last_write_time(file, stamp);
}

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return in ? json::parse(in, nullptr, false) : json();
}
}  // namespace

class DesignerLoop : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ResetGameProcessState();
    }
    void TearDown() override {
        ResetGameProcessState();
        SceneFixture::TearDown();
    }
};

TEST_F(DesignerLoop, LevelFlagPlaysTheFileRefusesABadOneAndAShortBotRunFails) {
    ASSERT_TRUE(fs::exists(Game())) << Game();
    fs::path good = fs::path(dataDir) / "Mine.json";
    fs::path bad = fs::path(dataDir) / "Broken.json";
    Write(good, ShortLevel(8));
    Write(bad, ShortLevel(1));

    // A fresh data folder: no save says which level to play; the file is the level.
    fs::path report = fs::path(dataDir) / "good.json";
    Result played = RunGame("--headless --level '" + good.string() + "' --autoplay=1 --seed 1 --data-dir '" +
                                (fs::path(dataDir) / "d1").string() + "' --report '" + report.string() + "'",
                            dataDir);
    EXPECT_EQ(played.status, 0) << played.err;
    json r = ReadJson(report);
    ASSERT_TRUE(r.is_object());
    ASSERT_EQ(r["levels"].size(), 1u) << r["levels"].dump();
    EXPECT_EQ(r["levels"][0]["outcome"], "win");
    EXPECT_GT(r["levels"][0]["final_health"].get<int>(), 500) << "the shipped level was played, not the file";

    Result refused = RunGame(
        "--headless --level '" + bad.string() + "' --data-dir '" + (fs::path(dataDir) / "d2").string() + "'", dataDir);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("level refused: Broken.json: roadWidth:"), std::string::npos) << refused.err;

    // Twenty seconds of game clock end no level: the bot run fails and says which level it was in.
    Result shortRun =
        RunGame("--headless --autoplay=2 --seconds 20 --seed 1 --data-dir '" + (fs::path(dataDir) / "d3").string() +
                    "' --report '" + (fs::path(dataDir) / "short.json").string() + "'",
                dataDir);
    EXPECT_EQ(shortRun.status, 1);
    EXPECT_NE(shortRun.err.find("only 0 of 2 levels ended; level 1 had not ended"), std::string::npos) << shortRun.err;
    EXPECT_TRUE(fs::exists(fs::path(dataDir) / "short.json")) << "the report is still written";
}

TEST_F(DesignerLoop, WatchRestartsOnAChangeAndShowsARefusedFileUntilItIsFixed) {
    fs::path file = fs::path(dataDir) / "Watched.json";
    Write(file, ShortLevel(6));
    Values::privacyPolicyAccepted = true;
    Values::currentLevel = 7;  // whatever the save says, the file is the level
    RegisterContent(ContentOptions{});
    std::string error;
    ASSERT_TRUE(LevelWatch::Use(file.string(), error)) << error;
    LevelWatch* watch = LevelWatch::Start(file.string(), "");
    Ref<LevelWatch> alive = watch;
    SceneManager::LoadSceneImmediate(0);

    // The game scene with the watched level, the last one that took the file's road width.
    Ref<GameManager> seen;
    auto gameOn = [&](float roadWidth, double seconds) {
        double until = Time::unscaledTimeAsDouble + seconds;
        while (Time::unscaledTimeAsDouble < until) {
            Step();
            GameManager* gm = GameManager::scr.get();
            if (SceneManager::GetActiveScene().buildIndex() == 1 && gm && gm != seen.get() && gm->lvl &&
                gm->lvl->roadWidth == roadWidth) {
                seen = gm;
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(gameOn(6.0f, 10.0)) << "the watched file was not the level";
    EXPECT_EQ(watch->shownError(), "");
    StepSeconds(2.0);
    Tap(360, 640);
    StepSeconds(1.0);

    // Saved again with a wider road: the level restarts on it, mid-run.
    Write(file, ShortLevel(10));
    ASSERT_TRUE(gameOn(10.0f, 5.0)) << "the change did not restart the level";
    EXPECT_EQ(watch->reloads(), 1);
    EXPECT_TRUE(alive) << "the watcher did not survive the reload";

    // A refused save: its message stays on screen, the level on the road goes on underneath.
    Write(file, ShortLevel(1));
    StepSeconds(1.0);
    EXPECT_NE(watch->shownError().find("Watched.json: roadWidth:"), std::string::npos) << watch->shownError();
    GameObject* overlay = watch->gameObject()->transform()->GetChild(0)->gameObject();
    EXPECT_TRUE(overlay->activeInHierarchy());
    StepSeconds(3.0);
    EXPECT_TRUE(overlay->activeInHierarchy()) << "the message went before the file was fixed";
    EXPECT_EQ(GameManager::scr.get(), seen.get());

    // Fixed: the message goes and the level restarts on the fixed file.
    Write(file, ShortLevel(12));
    ASSERT_TRUE(gameOn(12.0f, 5.0));
    EXPECT_EQ(watch->shownError(), "");
    EXPECT_FALSE(overlay->activeInHierarchy());
    EXPECT_EQ(watch->reloads(), 2);
}
