// Hostile level files, flags, report paths and stop signals, each fed to the real binary, one a
// row: a level lost before its start tap, a gate that would take health below 0, a report that
// cannot be written, a flag standing where a value should, levels far beyond what memory allows,
// typing mistakes, keys written twice, trailing bytes. For every row the process ends by itself
// with the status the row names, its message names the file and the field, and where the game
// must not start the save is byte for byte as it was. A refused level file is refused the same
// way by `--level` and by `--check-levels`.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/shell/Data.h"
#include "game/shell/SaveFile.h"
#include "tests/support/SceneFixture.h"

namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

fs::path Game() { return fs::read_symlink("/proc/self/exe").parent_path() / "valtoris"; }

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

struct Outcome {
    bool exited = false;
    int status = -1;
    int signal = 0;
    std::string err;
};

// Starts the game with args in the folder work, standard error to a file. `whenStarted`, when
// given, runs in this process once the child is under way and gets its id.
Outcome RunGame(const fs::path& work, std::vector<std::string> args,
                const std::function<void(pid_t)>& whenStarted = nullptr) {
    args.insert(args.begin(), Game().string());
    const fs::path errFile = work / "stderr.txt", outFile = work / "stdout.txt";
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(work.c_str()) != 0) ::_exit(127);
        if (!std::freopen(errFile.c_str(), "w", stderr) || !std::freopen(outFile.c_str(), "w", stdout)) ::_exit(127);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (whenStarted) whenStarted(child);
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome r;
    r.exited = WIFEXITED(status);
    r.status = r.exited ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    r.err = ReadAll(errFile);
    return r;
}

json Shipped(int n) {
    return json::parse(
        ReadAll(std::string(VALTORIS_SOURCE_DIR) + "/assets/levels/Level" + std::to_string(n) + ".json"));
}

// Shipped level 2, changed by edit.
std::string Level2(const std::function<void(json&)>& edit) {
    json level = Shipped(2);
    edit(level);
    return level.dump(1);
}

size_t First(const json& level, const std::string& kind) {
    for (size_t i = 0; i < level["objects"].size(); ++i)
        if (level["objects"][i]["kind"] == kind) return i;
    return 0;
}

// A long straight level: the objects, then its sprint.
std::string Long(const std::function<void(json& objects)>& fill) {
    json objects = json::array();
    fill(objects);
    objects.push_back(json::object({{"kind", "tackle_start"}, {"distance", 2960}}));
    return json{{"points", {{0, 0, 0}, {0, 0, 3000}}}, {"objects", objects}}.dump();
}

struct Case {
    const char* what;
    std::string level;              // written to hostile.json; "" for none
    std::vector<std::string> args;  // "DATA" and "REPORT" stand for the case's folder and report
    int status;
    std::vector<std::string> messages;  // each must appear on standard error
    bool saveKept = true;               // the save must be byte for byte as it was
    bool checkAgrees = false;           // --check-levels must refuse the file with the same message
    std::function<void(const json& report)> report = nullptr;
    int signal = 0;  // sent once the game has written its start-up save
};

const std::vector<std::string> kPlay = {"--headless", "--level", "hostile.json", "--data-dir", "DATA"};

std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

std::vector<Case> Cases() {
    const std::string refused = "valtoris: level refused: hostile.json: ";
    auto settings = [](const char* kind, json s) {
        return Level2([kind, s](json& l) {
            json& o = l["objects"][First(l, kind)];
            for (auto it = s.begin(); it != s.end(); ++it) o["settings"][it.key()] = it.value();
        });
    };
    auto neverBelowZero = [](size_t attempts) {
        return [attempts](const json& r) {
            ASSERT_EQ(r["levels"].size(), attempts) << r["levels"].dump();
            for (const json& l : r["levels"]) {
                EXPECT_EQ(l["outcome"], "lose");
                EXPECT_EQ(l["final_health"], 0);
            }
            for (const json& h : r["health_timeline"]) EXPECT_GE(h["health"].get<int>(), 0) << h.dump();
        };
    };
    return {
        // Lost before the start tap.
        {"a mine where the character stands",
         Level2([](json& l) {
             l["objects"].insert(l["objects"].begin(), json::object({{"kind", "mine"}, {"distance", 0.5}}));
         }),
         Plus(kPlay, {"--autoplay=2"}),
         2,
         {refused + "objects[0].distance: the mine at 0.5 reaches the start"},
         true,
         true},
        {"water over the start",
         Level2([](json& l) {
             l["objects"].push_back(
                 json::object({{"kind", "water"}, {"distance", 3}, {"settings", {{"width", 20}, {"length", 8}}}}));
         }),
         kPlay,
         2,
         {"objects[" + std::to_string(Shipped(2)["objects"].size()) + "].distance: the water at 3 reaches the start"},
         true,
         true},
        // Health below 0; a lost level shows its panel and is played again.
        {"a gate pair of -99999 twice, two attempts",
         settings("gate_pair", {{"left", "-99999"}, {"right", "-99999"}}),
         Plus(kPlay, {"--autoplay=2", "--seed", "1", "--report", "REPORT"}),
         0,
         {},
         false,
         false,
         neverBelowZero(2)},
        // The report cannot be written: a failed run, taken down cleanly.
        {"report in a missing folder",
         "",
         {"--headless", "--frames", "30", "--data-dir", "DATA", "--report", "/nonexistent/r.json"},
         1,
         {"/nonexistent/r.json: No such file or directory"},
         false},
        {"report on a full disk",
         "",
         {"--headless", "--frames", "30", "--data-dir", "DATA", "--report", "/dev/full"},
         1,
         {"/dev/full: No space left on device"},
         false},
        {"report at a folder",
         "",
         {"--headless", "--frames", "30", "--data-dir", "DATA", "--report", "DATA"},
         1,
         {"it is a directory"},
         false},
        // Stop signals: save, report, the signal's status.
        {"SIGTERM",
         "",
         {"--headless", "--autoplay=20", "--seed", "1", "--data-dir", "DATA", "--report", "REPORT"},
         128 + SIGTERM,
         {"stopped by SIGTERM"},
         false,
         false,
         [](const json& r) { EXPECT_TRUE(r.contains("levels")); },
         SIGTERM},
        {"SIGINT",
         "",
         {"--headless", "--autoplay=20", "--seed", "1", "--data-dir", "DATA", "--report", "REPORT"},
         128 + SIGINT,
         {"stopped by SIGINT"},
         false,
         false,
         [](const json& r) { EXPECT_TRUE(r.contains("levels")); },
         SIGINT},
        // A flag where a value should be.
        {"--report --autoplay=1",
         "",
         {"--headless", "--report", "--autoplay=1"},
         2,
         {"--report needs a value, but the next argument is the flag --autoplay=1"}},
        {"--data-dir --headless",
         "",
         {"--data-dir", "--headless"},
         2,
         {"--data-dir needs a value, but the next argument is the flag --headless"}},
        // Levels that would need gigabytes.
        {"999 building pairs of health 200",
         Long([](json& o) {
             for (int i = 0; i < 999; ++i)
                 o.push_back(json::object({{"kind", "building"},
                                           {"distance", 10 + i * 2.9},
                                           {"settings", {{"health", 200}, {"count", 2}}}}));
         }),
         kPlay,
         2,
         {refused + "objects[20].settings.health: brings the level to 2100 building storeys, more than the limit of "
                    "2000"},
         true,
         true},
        {"999 portals",
         Long([](json& o) {
             for (int i = 0; i < 999; ++i) o.push_back(json::object({{"kind", "portal"}, {"distance", 10 + i * 2.9}}));
         }),
         kPlay,
         2,
         {refused + "objects[50]: brings the level to 51 portals, more than the limit of 50"},
         true,
         true},
        // Typing mistakes and damaged files.
        {"\"opp\" for \"op\"",
         Level2([](json& l) {
             l["objects"].push_back(
                 json::object({{"kind", "gate"}, {"distance", 100}, {"settings", {{"opp", "-50"}}}}));
         }),
         kPlay,
         2,
         {".settings.opp: unknown setting; this kind has \"op\""},
         true,
         true},
        {"\"cuont\" for \"count\"",
         settings("human", {{"cuont", 3}}),
         kPlay,
         2,
         {".settings.cuont: unknown setting"},
         true,
         true},
        {"\"helth\" for \"health\"",
         settings("building", {{"helth", 40}}),
         kPlay,
         2,
         {".settings.helth: unknown setting"},
         true,
         true},
        {"a gate label with a space",
         settings("gate_pair", {{"left", "+ 10"}}),
         kPlay,
         2,
         {".settings.left: expected a gate like"},
         true,
         true},
        {"a key written twice",
         [] {
             std::string text = Shipped(2).dump();
             const std::string kind = R"("kind":"mine")";
             return text.replace(text.find(kind), kind.size(), kind + R"(,"kind":"tackle_start")");
         }(),
         kPlay,
         2,
         {".kind: is written twice in one object"},
         true,
         true},
        {"a trailing NUL",
         Shipped(2).dump() + std::string(1, '\0'),
         kPlay,
         2,
         {refused + "(file): holds a NUL byte"},
         true,
         true},
        {"trailing bytes", Shipped(2).dump() + " {}", kPlay, 2, {refused + "(file): is not valid JSON"}, true, true},
        {"no tackle_start",
         Level2([](json& l) { l["objects"].erase(First(l, "tackle_start")); }),
         kPlay,
         2,
         {refused + "objects: no \"tackle_start\""},
         true,
         true},
        {"two tackle_starts",
         Level2([](json& l) { l["objects"].push_back(l["objects"][First(l, "tackle_start")]); }),
         kPlay,
         2,
         {refused + "objects: 2 \"tackle_start\" objects; a level has exactly one"},
         true,
         true},
    };
}
}  // namespace

class HostileInput : public SceneFixture {};

TEST_F(HostileInput, EachFaultEndsWithItsStatusItsMessageAndTheSaveKept) {
    ASSERT_TRUE(fs::exists(Game())) << Game();
    const std::string save = ReadAll(std::string(VALTORIS_SOURCE_DIR) + "/tests/data/saves/level3-haptics-off.dat");
    ASSERT_FALSE(save.empty());
    int n = 0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const fs::path work = fs::path(dataDir) / ("case" + std::to_string(n++));
        const fs::path data = work / "data", report = work / "report.json";
        fs::create_directories(data);
        // A signal case starts from a fresh folder, so the start-up save shows the game is under way.
        if (!c.signal) Write(data / "data.dat", save);
        if (!c.level.empty()) Write(work / "hostile.json", c.level);
        std::vector<std::string> args = c.args;
        for (std::string& a : args) {
            if (a == "DATA") a = data.string();
            if (a == "REPORT") a = report.string();
        }
        std::function<void(pid_t)> signal;
        if (c.signal)
            signal = [&](pid_t child) {
                // The game writes its save once it has started; the signal comes after that.
                while (!fs::exists(data / "data.dat") || fs::file_size(data / "data.dat") == 0) ::usleep(1000);
                ::kill(child, c.signal);
            };
        Outcome r = RunGame(work, args, signal);
        EXPECT_TRUE(r.exited) << "signal " << r.signal;
        EXPECT_EQ(r.status, c.status) << r.err;
        for (const std::string& m : c.messages) EXPECT_NE(r.err.find(m), std::string::npos) << m << "\n" << r.err;
        // Under a sanitizer build, every exit path is clean too.
        EXPECT_EQ(r.err.find("AddressSanitizer"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("runtime error:"), std::string::npos) << r.err;
        if (c.saveKept) EXPECT_EQ(ReadAll(data / "data.dat"), save);
        // Whatever happened, the save left behind is whole.
        Data read;
        std::string error;
        EXPECT_EQ(SaveFile::Read((data / "data.dat").string(), read, error), SaveFile::ReadResult::Loaded) << error;
        // The game never makes a file or folder named after a flag.
        EXPECT_FALSE(fs::exists(work / "--headless"));
        EXPECT_FALSE(fs::exists(work / "--autoplay=1"));
        if (c.report) {
            json j = json::parse(ReadAll(report), nullptr, false);
            ASSERT_TRUE(j.is_object()) << "no report at " << report;
            c.report(j);
        }
        if (c.checkAgrees) {
            Outcome check = RunGame(work, {"--check-levels", (work / "hostile.json").string()});
            EXPECT_EQ(check.status, 2) << check.err;
            const std::string& m = c.messages.front();
            const std::string field = m.substr(m.find("hostile.json: ") == std::string::npos
                                                   ? 0
                                                   : m.find("hostile.json: ") + std::string("hostile.json: ").size());
            std::string out = ReadAll(work / "stdout.txt") + check.err;
            EXPECT_NE(out.find(field), std::string::npos) << field << "\n" << out;
        }
    }
}
