// The level generator through the game's own command line: levels from a fixed seed that the
// real check passes, the same bytes twice, and a clear failure when the budget cannot fill them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/CommandLine.h"
#include "app/LevelCheck.h"
#include "content/GameContent.h"
#include "content/gameplay/LevelLibrary.h"
#include "tests/support/ParseArgs.h"
#include "tests/support/Quoted.h"

namespace {
namespace fs = std::filesystem;

// Looks for the game beside the running test executable, so the test does not depend on the
// working directory.
fs::path Game() { return fs::read_symlink("/proc/self/exe").parent_path() / "valtoris"; }

// Reads the bytes unchanged, as the comparison of two outputs needs. A file that cannot be opened
// gives an empty string, which the tests must check for themselves.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game with its error output kept in err; returns the exit status.
int RunGame(const std::string& args, const fs::path& dir, std::string& err) {
    const fs::path errFile = dir / "err.txt";
    const std::string cmd = Quoted(Game()) + " " + args + " >" + Quoted(dir / "out.txt") + " 2>" + Quoted(errFile);
    const int rc = std::system(cmd.c_str());
    err = Read(errFile);
    // std::system returns a wait status, not the exit code. An abnormal end becomes -1, which
    // matches none of the codes the tests expect.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

class LevelGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart. A folder left by an
        // earlier process with the same id is cleared first.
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
    // The same seed and budget go into two folders. Folder b serves only the byte comparison, and
    // everything after it reads folder a.
    for (const char* out : {"a", "b"}) {
        fs::create_directories(dir / out);
        ASSERT_EQ(
            RunGame("--generate-levels 2 --out '" + (dir / out).string() + "' --seed 7 --candidates 40", dir, err), 0)
            << err;
    }
    for (const char* name : {"Level13.json", "Level14.json"}) {
        SCOPED_TRACE(name);
        const std::string a = Read(dir / "a" / name);
        // Two missing files would both read as empty and compare equal, so emptiness is ruled out
        // first.
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a, Read(dir / "b" / name));
        const nlohmann::json doc = nlohmann::json::parse(a);
        // A missing key falls back to the empty string and so fails like an empty one.
        EXPECT_FALSE(doc.value("_signature", std::string()).empty());
        EXPECT_FALSE(doc.value("_about", std::string()).empty());
    }
    const nlohmann::json report = nlohmann::json::parse(Read(dir / "a" / "generate-report.json"));
    EXPECT_EQ(report["accepted"], 2);
    ASSERT_EQ(report["levels"].size(), 2u);
    EXPECT_NE(report["levels"][0]["signature"], report["levels"][1]["signature"]);
    EXPECT_GE(report["tried"].size(), 2u);

    // Neither opens like a level made by hand, by the check's rule (kinds and lanes).
    RegisterContent(ContentOptions{});
    std::string error;
    std::set<std::string> openings;
    // The shipped folder holds generated levels too, so only numbers up to 12 enter the set. A
    // size of 12 then shows both that each of them loaded and that no two share an opening.
    for (const auto& [n, path] : LevelLibrary::LevelFiles(LevelLibrary::DefaultFolder(), error)) {
        LevelFile level;
        if (n <= 12 && LevelFile::Load(path, level, error)) openings.insert(LevelCheck::Opening(level));
    }
    EXPECT_EQ(openings.size(), 12u) << error;
    for (const char* name : {"Level13.json", "Level14.json"}) {
        LevelFile level;
        ASSERT_TRUE(LevelFile::Load((dir / "a" / name).string(), level, error)) << error;
        // Inserting fails when the opening is already in the set. Level13 stays in it, so Level14
        // is compared with its sibling as well as with the twelve.
        EXPECT_TRUE(openings.insert(LevelCheck::Opening(level)).second) << name << ": " << LevelCheck::Opening(level);
    }

    // The real check, on the files as written, with every player and the rules over the set.
    const std::string files = Quoted(dir / "a" / "Level13.json") + " " + Quoted(dir / "a" / "Level14.json");
    EXPECT_EQ(RunGame("--check-levels " + files, dir, err), 0) << err;
}

TEST_F(LevelGenerator, ABudgetThatCannotFillTheLevelsFailsClearlyAndWritesNoLevel) {
    ASSERT_TRUE(fs::exists(Game())) << Game();
    std::string err;
    // One candidate can fill at most one of the two levels, so the run must fail whatever the seed
    // finds. The text searched for leaves out how many were found.
    EXPECT_EQ(RunGame("--generate-levels 2 --out '" + dir.string() + "' --seed 7 --candidates 1", dir, err), 1);
    EXPECT_NE(err.find("of 2 levels found in a budget of 1 candidates"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "Level13.json"));
    // The report is written on failure too, and lists the single candidate that was tried.
    const nlohmann::json report = nlohmann::json::parse(Read(dir / "generate-report.json"));
    EXPECT_EQ(report["candidates"], 1);
    EXPECT_EQ(report["tried"].size(), 1u);

    // The flags go together and take numbers.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Either flag without the other gives the same message. A count of 0 and a negative first
    // number are each refused under the name of their own flag.
    for (const Case& c : {Case{{"--generate-levels", "3"}, "go together"}, Case{{"--out", "x"}, "go together"},
                          Case{{"--generate-levels", "0", "--out", "x"}, "--generate-levels needs a whole number"},
                          Case{{"--generate-levels", "2", "--out", "x", "--first", "-3"}, "--first needs"}}) {
        Options o;
        std::string error;
        EXPECT_FALSE(ParseArgs(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
