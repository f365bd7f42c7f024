// The level generator through the game's own command line: levels from a fixed seed that the
// real check passes, the same bytes twice, and a clear failure when the budget cannot fill them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/CommandLine.h"

namespace {
namespace fs = std::filesystem;

fs::path Game() { return fs::read_symlink("/proc/self/exe").parent_path() / "valtoris"; }

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game with its error output kept in err; returns the exit status.
int RunGame(const std::string& args, const fs::path& dir, std::string& err) {
    const fs::path errFile = dir / "err.txt";
    const std::string cmd =
        "'" + Game().string() + "' " + args + " >'" + (dir / "out.txt").string() + "' 2>'" + errFile.string() + "'";
    const int rc = std::system(cmd.c_str());
    err = Read(errFile);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

class LevelGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("valtoris-generator-test-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};
}  // namespace

TEST_F(LevelGenerator, TwoLevelsFromASeedPassTheCheckAndComeOutTheSameTwice) {
    ASSERT_TRUE(fs::exists(Game())) << Game();
    std::string err;
    for (const char* out : {"a", "b"}) {
        fs::create_directories(dir / out);
        ASSERT_EQ(
            RunGame("--generate-levels 2 --out '" + (dir / out).string() + "' --seed 7 --candidates 40", dir, err), 0)
            << err;
    }
    for (const char* name : {"Level13.json", "Level14.json"}) {
        SCOPED_TRACE(name);
        const std::string a = Read(dir / "a" / name);
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a, Read(dir / "b" / name));
        const nlohmann::json doc = nlohmann::json::parse(a);
        EXPECT_FALSE(doc.value("_signature", std::string()).empty());
        EXPECT_FALSE(doc.value("_about", std::string()).empty());
    }
    const nlohmann::json report = nlohmann::json::parse(Read(dir / "a" / "generate-report.json"));
    EXPECT_EQ(report["accepted"], 2);
    ASSERT_EQ(report["levels"].size(), 2u);
    EXPECT_NE(report["levels"][0]["signature"], report["levels"][1]["signature"]);
    EXPECT_GE(report["tried"].size(), 2u);

    // The real check, on the files as written, with every player and the rules over the set.
    const std::string files =
        "'" + (dir / "a" / "Level13.json").string() + "' '" + (dir / "a" / "Level14.json").string() + "'";
    EXPECT_EQ(RunGame("--check-levels " + files, dir, err), 0) << err;
}

TEST_F(LevelGenerator, ABudgetThatCannotFillTheLevelsFailsClearlyAndWritesNoLevel) {
    ASSERT_TRUE(fs::exists(Game())) << Game();
    std::string err;
    EXPECT_EQ(RunGame("--generate-levels 2 --out '" + dir.string() + "' --seed 7 --candidates 1", dir, err), 1);
    EXPECT_NE(err.find("of 2 levels found in a budget of 1 candidates"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "Level13.json"));
    const nlohmann::json report = nlohmann::json::parse(Read(dir / "generate-report.json"));
    EXPECT_EQ(report["candidates"], 1);
    EXPECT_EQ(report["tried"].size(), 1u);

    // The flags go together and take numbers.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    for (const Case& c : {Case{{"--generate-levels", "3"}, "go together"}, Case{{"--out", "x"}, "go together"},
                          Case{{"--generate-levels", "0", "--out", "x"}, "--generate-levels needs a whole number"},
                          Case{{"--generate-levels", "2", "--out", "x", "--first", "-3"}, "--first needs"}}) {
        std::vector<char*> argv{const_cast<char*>("valtoris")};
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        Options o;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, error)) << c.args[0];
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
