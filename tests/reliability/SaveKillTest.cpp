// A save cut short by the process being killed - at any moment of it - must leave a file that
// loads: the old one or the new one, never a broken one. The writer puts the new bytes in a
// temporary file, flushes it and renames it over the old one, so only the rename publishes.
//
// The first test stops a child process at every system call of one save (entry and exit, as
// ptrace sees them) and kills it there, which covers every state the file system can be left
// in. The second kills a child that saves over and over at random moments; the third kills the
// whole game, played by the autopilot, at random moments and starts it again on the same folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

#include "app/ChildProcess.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/shell/Data.h"
#include "game/shell/SA.h"
#include "game/shell/SaveFile.h"
#include "game/shell/Values.h"
#include "tests/support/SceneFixture.h"

using engine::Log;

namespace {
namespace fs = std::filesystem;

// Two sets of values that differ in every saved field.
Data Old() {
    Data d;
    d.privacyPolicyAccepted = false;
    d.currentLevel = 3;
    d.allLevels = 5;
    d.money = 100;
    d.soundOn = true;
    d.hapticOn = true;
    d.firstStart = true;
    return d;
}
Data New() {
    Data d;
    d.privacyPolicyAccepted = true;
    d.currentLevel = 4;
    d.allLevels = -5;
    d.money = 1 << 30;
    d.soundOn = false;
    d.hapticOn = false;
    d.firstStart = false;
    return d;
}
bool Same(const Data& a, const Data& b) {
    return a.privacyPolicyAccepted == b.privacyPolicyAccepted && a.currentLevel == b.currentLevel &&
           a.allLevels == b.allLevels && a.money == b.money && a.soundOn == b.soundOn && a.hapticOn == b.hapticOn &&
           a.firstStart == b.firstStart;
}

enum class Found { Nothing, Old, New, Broken };
const char* Name(Found f) {
    switch (f) {
        case Found::Nothing:
            return "no file";
        case Found::Old:
            return "the old file";
        case Found::New:
            return "the new file";
        default:
            return "a broken file";
    }
}

// What the game would find at start-up, read the way the game reads it.
Found Inspect(const std::string& path, std::string& error) {
    Data d;
    switch (SaveFile::Read(path, d, error)) {
        case SaveFile::ReadResult::NoFile:
            return Found::Nothing;
        case SaveFile::ReadResult::Failed:
            return Found::Broken;
        case SaveFile::ReadResult::Loaded:
            break;
    }
    if (Same(d, Old())) return Found::Old;
    if (Same(d, New())) return Found::New;
    error = "values are neither the old nor the new ones";
    return Found::Broken;
}

constexpr int kPtraceUnavailable = 97;

// Child: let the parent trace it, then save the new values once.
[[noreturn]] void TracedSave() {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(kPtraceUnavailable);
    ::raise(SIGSTOP);
    New().ToValues();
    SA::Hide::Save();
    ::_exit(0);
}

// Runs one save in a child and kills it at its `stop`-th system-call stop. Returns false when
// the save finished before that stop (every stop has then been tried), or when ptrace is not
// allowed here (unavailable is set).
bool SaveKilledAtStop(int stop, bool& unavailable) {
    pid_t child = ::fork();
    if (child == 0) TracedSave();
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
        unavailable = WEXITSTATUS(status) == kPtraceUnavailable;
        return false;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    for (int i = 0; i <= stop; ++i) {
        ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status)) return false;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return true;
}
}  // namespace

class SaveKill : public SceneFixture {
protected:
    std::string path() const { return SA::Hide::SavePath(); }
    void WriteOld() {
        std::string error;
        ASSERT_TRUE(SaveFile::Write(path(), Old(), error)) << error;
    }
    void ClearFolder() {
        for (const auto& e : fs::directory_iterator(dataDir)) fs::remove_all(e.path());
    }
};

TEST_F(SaveKill, KilledAtEverySystemCallOfASaveLeavesTheOldOrTheNewFile) {
    struct Case {
        const char* what;
        bool oldFileFirst;
    };
    for (const Case& c : {Case{"over an old save", true}, Case{"the very first save", false}}) {
        SCOPED_TRACE(c.what);
        std::set<Found> seen;
        int stop = 0;
        for (;; ++stop) {
            ClearFolder();
            if (c.oldFileFirst) WriteOld();
            bool unavailable = false;
            bool killed = SaveKilledAtStop(stop, unavailable);
            if (unavailable) GTEST_SKIP() << "ptrace is not allowed here; the random kills below still run";
            std::string error;
            Found f = Inspect(path(), error);
            EXPECT_NE(f, Found::Broken) << "killed at system-call stop " << stop << ": " << error;
            if (c.oldFileFirst) EXPECT_NE(f, Found::Nothing) << "killed at stop " << stop << " lost the old save";
            seen.insert(f);
            if (!killed) {
                EXPECT_EQ(f, Found::New) << "the save that ran to the end";
                break;
            }
            ASSERT_LT(stop, 400) << "a save should not take this many system calls";
        }
        // The kills must have landed both before and after the save took effect.
        EXPECT_TRUE(seen.count(c.oldFileFirst ? Found::Old : Found::Nothing));
        EXPECT_TRUE(seen.count(Found::New));
        EXPECT_GE(stop, 6) << "too few system calls seen; was the save traced at all?";

        // Whatever the kill left behind (a stray temporary file), the game loads and saves on.
        ClearFolder();
        if (c.oldFileFirst) WriteOld();
        bool unavailable = false;
        SaveKilledAtStop(stop / 2, unavailable);
        Values::ResetToDefaults();
        SA::Hide::Load();
        EXPECT_FALSE(Log::Contains("unreadable"));
        Values::currentLevel = 9;
        SA::Hide::Save();
        Values::ResetToDefaults();
        SA::Hide::Load();
        EXPECT_EQ(Values::currentLevel, 9);
    }
}

TEST_F(SaveKill, KilledAtRandomMomentsWhileSavingOverAndOver) {
    WriteOld();
    std::mt19937 rng(12345);
    std::set<Found> seen;
    for (int round = 0; round < 60; ++round) {
        pid_t child = ::fork();
        if (child == 0) {
            for (int i = 0;; ++i) {
                (i % 2 ? Old() : New()).ToValues();
                SA::Hide::Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 6000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::string error;
        Found f = Inspect(path(), error);
        ASSERT_TRUE(f == Found::Old || f == Found::New) << "round " << round << ": " << Name(f) << " " << error;
        seen.insert(f);
    }
    EXPECT_EQ(seen.size(), 2u) << "the kills should have found both saves at some point";
}

namespace {
fs::path Game() { return ChildProcess::GameBeside(); }

// Starts the game binary on the folder.
ChildProcess StartGame(const std::string& dataDir, int levels, const std::string& report = "") {
    std::vector<std::string> args = {
        Game().string(), "--headless", "--autoplay=" + std::to_string(levels), "--seed", "3", "--data-dir", dataDir};
    if (!report.empty()) args.insert(args.end(), {"--report", report});
    std::string error;
    ChildProcess child = ChildProcess::Start(args, error);
    EXPECT_TRUE(child.running()) << error;
    return child;
}
}  // namespace

TEST_F(SaveKill, TheGameKilledAtRandomMomentsAlwaysStartsAgainFromAWholeSave) {
    ASSERT_TRUE(fs::exists(Game())) << Game();
    std::mt19937 rng(777);
    int loadedAfterKill = 0;
    for (int round = 0; round < 12; ++round) {
        ChildProcess child = StartGame(dataDir, 6);
        // From the first frames (start-up save, privacy answer) to a few won levels in.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + rng() % 900));
        child.Kill();
        Data d;
        std::string error;
        SaveFile::ReadResult r = SaveFile::Read(path(), d, error);
        ASSERT_NE(r, SaveFile::ReadResult::Failed) << "round " << round << ": " << error;
        if (r == SaveFile::ReadResult::Loaded) ++loadedAfterKill;
    }
    EXPECT_GE(loadedAfterKill, 10);
    EXPECT_FALSE(fs::exists(path() + ".unreadable"));

    // And the game started once more on what the kills left plays on to the end.
    std::string report = dataDir + "/report.json";
    ASSERT_TRUE(StartGame(dataDir, 1, report).Wait().Succeeded());
    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["levels"].size(), 1u);
    EXPECT_EQ(j["log"].dump().find("unreadable"), std::string::npos);
    EXPECT_TRUE(j["values"]["privacyPolicyAccepted"].get<bool>());
}
