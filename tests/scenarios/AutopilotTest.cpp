// The command line's bot: `--headless --autoplay=3 --seed 1` plays the three shipped levels to
// a win each, and the same seed plays the same game again, event for event.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/Quoted.h"
#include "tests/support/SceneFixture.h"

namespace {
namespace fs = std::filesystem;

fs::path Game() { return fs::read_symlink("/proc/self/exe").parent_path() / "valtoris"; }

// Runs the game binary with a fresh data folder and returns its report.
nlohmann::json Play(const fs::path& dir, const std::string& name) {
    fs::path data = dir / (name + "-data");
    fs::path report = dir / (name + ".json");
    std::string cmd = Quoted(Game()) + " --headless --autoplay=3 --seed 1 --data-dir " + Quoted(data) + " --report " +
                      Quoted(report) + " 2>/dev/null";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd;
    std::ifstream in(report);
    if (!in) return {};
    return nlohmann::json::parse(in, nullptr, false);
}
}  // namespace

class AutopilotRun : public SceneFixture {};

TEST_F(AutopilotRun, ThreeLevelsToAWinEachAndTheSameSeedPlaysTheSameGame) {
    ASSERT_TRUE(fs::exists(Game())) << Game();
    nlohmann::json first = Play(dataDir, "first");
    nlohmann::json second = Play(dataDir, "second");
    ASSERT_TRUE(first.is_object());
    ASSERT_TRUE(second.is_object());

    ASSERT_EQ(first["levels"].size(), 3u) << first["levels"].dump();
    for (int i = 0; i < 3; ++i) {
        const auto& level = first["levels"][static_cast<size_t>(i)];
        EXPECT_EQ(level["number"], i + 1);
        EXPECT_EQ(level["outcome"], "win");
        EXPECT_GT(level["seconds"].get<double>(), 10.0);
        EXPECT_GT(level["final_health"].get<int>(), 0);
    }
    EXPECT_EQ(first["values"]["currentLevel"], 3);
    EXPECT_EQ(first["values"]["privacyPolicyAccepted"], true);

    EXPECT_EQ(first["levels"], second["levels"]);
    EXPECT_EQ(first["events"], second["events"]);
    EXPECT_EQ(first["frames"], second["frames"]);
    EXPECT_EQ(first["log"], second["log"]);
}
