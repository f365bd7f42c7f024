// Everything a user can hand the game - level files, input scripts, the settings file, flags,
// the report path, folder names - fed to the real binary, one class of mistake a row. What must
// hold for every row: the process ends by itself with the status the row names (2 for bad data,
// 1 for a report that could not be written), never by a signal or an abort, inside a memory cap
// far below what the unbounded reads used to take; its message names the file and the field;
// and when it refuses to start, the save it found is byte for byte as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "content/gameplay/LevelLimits.h"
#include "engine/core/Utf8.h"
#include "engine/input/InputScript.h"
#include "game/shell/Data.h"
#include "game/shell/SaveFile.h"
#include "tests/support/SceneFixture.h"

using engine::InputScript;
using engine::Utf8;

namespace {
namespace fs = std::filesystem;

using GameProcess::ReadAll;
// Binary mode keeps the bytes exactly as given, which the invalid UTF-8 and exact-size cases need.
// The stream is a temporary, so the file is flushed and closed before the game is started.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

using Outcome = GameProcess::Exit;

// Runs the game with args and extra environment; with fileSizeZero on a disk with almost no
// room: no file grows past 2 KB, enough for the messages and the save, not a report.
Outcome RunGame(const fs::path& work, std::vector<std::string> args, const std::vector<std::string>& env = {},
                bool fileSizeZero = false) {
    GameProcess::Setting s;
    s.env = env;
    s.maxFileBytes = fileSizeZero ? 2048 : 0;
    return GameProcess::Run(work, std::move(args), s);
}

// A level with n copies of one object along a long straight track.
std::string LevelWith(const std::string& object, size_t n) {
    std::string objects;
    // One extra byte per object leaves room for its comma.
    objects.reserve(n * (object.size() + 1));
    for (size_t i = 0; i < n; ++i) objects += (i ? "," : "") + object;
    return R"({"points": [[0,0,0],[0,0,200],[0,0,400]], "objects": [)" + objects + "]}";
}

// Points stand 2 units apart along +z, so n = 3 gives z = 0, 2 and 4. The first point is written
// outside the loop, so even n = 0 yields one.
std::string Points(size_t n) {
    std::string p = "[0,0,0]";
    for (size_t i = 1; i < n; ++i) p += ",[0,0," + std::to_string(i * 2) + "]";
    return R"({"points": [)" + p + R"(], "objects": []})";
}

// One row of a table run by RunCases. The rows fill it by position, so a new field belongs at the
// end, with a default, or the existing rows shift.
struct Case {
    const char* what;
    // Prepares the folder (assets copy, data folder) and returns the arguments after the
    // binary; env gets extra variables.
    std::function<std::vector<std::string>(const fs::path& work, std::vector<std::string>& env)> setup;
    int status;
    std::vector<std::string> mentions;  // each must appear on standard error
    // Rows in which the game really starts set this to false, since a run may write its save.
    bool saveUntouched = true;
    bool fullDisk = false;
    // Called before the work folder is deleted, so it can still look at the files the run left.
    std::function<void(const fs::path& work)> after = nullptr;  // further checks on what is left
};

class BadInput : public SceneFixture {
protected:
    // Set by Prepare, which RunCases calls for each row after the table has been built. The setup
    // lambdas therefore capture this and read the paths when they run, not while the table is
    // being written.
    fs::path work, assets, data;
    std::string saveBytes;

    // Gives a run a fresh folder: a private copy of the assets that a row may damage, and a valid
    // save whose bytes are remembered. It must return void because ASSERT_TRUE returns from it on
    // failure, and that leaves only this helper, not the test calling it.
    void Prepare() {
        work = fs::path(dataDir) / "bad-input";
        fs::remove_all(work);
        assets = work / "assets";
        data = work / "data";
        // This also creates the work folder above it, which must exist before the copy, as a
        // recursive copy makes the assets folder but not its parents.
        fs::create_directories(data);
        fs::copy(std::string(VALTORIS_SOURCE_DIR) + "/assets", assets, fs::copy_options::recursive);
        Data d;
        d.privacyPolicyAccepted = true;
        d.currentLevel = 2;
        d.money = 77;
        std::string error;
        ASSERT_TRUE(SaveFile::Write((data / "data.dat").string(), d, error)) << error;
        // Read back from the disk rather than built from the struct, so the later comparison
        // covers each byte of the file.
        saveBytes = ReadAll(data / "data.dat");
    }
    void Level(int n, const std::string& text) {
        Write(assets / "levels" / ("Level" + std::to_string(n) + ".json"), text);
    }
    fs::path LevelPath(int n) { return assets / "levels" / ("Level" + std::to_string(n) + ".json"); }
    // The extra arguments come last, so a row may repeat an option already given here with another
    // value.
    std::vector<std::string> Headless(std::vector<std::string> more = {}) {
        std::vector<std::string> a = {"--headless", "--frames", "30", "--seed", "1", "--data-dir", data.string()};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    // Runs each row in its own folder: prepare, let the row do its damage, start the game, then
    // check exit, messages and save. The checks are EXPECTs, so one failing row does not hide the
    // rows after it.
    void RunCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Prepare();
            // Points the game at the copied assets; without it a row's damage would not be what
            // the game reads. It is in place before setup runs, so a row can add to it.
            std::vector<std::string> env = {"VALTORIS_ASSETS=" + assets.string()};
            std::vector<std::string> args = c.setup(work, env);
            Outcome r = RunGame(work, args, env, c.fullDisk);
            EXPECT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.err.substr(0, 2000);
            EXPECT_EQ(r.status, c.status) << r.err.substr(0, 2000);
            for (const std::string& m : c.mentions)
                EXPECT_NE(r.err.find(m), std::string::npos) << m << "\n" << r.err.substr(0, 2000);
            // The C++ runtime prints these words when an exception goes uncaught, so they must not
            // appear even if the status looks right.
            EXPECT_EQ(r.err.find("terminate called"), std::string::npos);
            EXPECT_TRUE(Utf8::IsValid(r.err)) << "messages are UTF-8";
            if (c.saveUntouched) EXPECT_EQ(ReadAll(data / "data.dat"), saveBytes) << "the save was touched";
            // Refusals come before the first frame: a headless run that played prints its report.
            if (c.status == 2) EXPECT_EQ(r.out.find("\"frames\""), std::string::npos) << r.out.substr(0, 300);
            if (c.after) c.after(work);
            // Symbolic links are removed without being followed, so a row that links to a device
            // only loses its link.
            fs::remove_all(work);
        }
    }
};
}  // namespace

TEST_F(BadInput, BadLevelFilesStopTheStartWithTheFileAndTheField) {
    const std::string mine = R"({"kind":"mine","distance":100})";
    const std::string human30 = R"({"kind":"human","distance":100,"settings":{"count":30}})";
    // The text and extra arguments are captured by value because the inner lambda runs in
    // RunCases, long after this call's parameters are gone.
    auto level1 = [this](std::string text, std::vector<std::string> extra = {}) {
        return [this, text, extra](const fs::path&, std::vector<std::string>&) {
            Level(1, text);
            return Headless(extra);
        };
    };
    // Each row must fail on the limit it names and on no earlier one. A mine is 30 bytes plus a
    // comma, so 1001 of them take about 31 KB, well under the 262144 bytes allowed, and the object
    // count refuses them; a million take about 31 MB and fall to the file size. For humans, 300 /
    // 30 + 1 = 11 groups make 330, and the eleventh, objects[10], is the one named. The size row
    // pads a valid three-point level with spaces, which JSON allows, to exactly one byte too many.
    std::vector<Case> cases = {
        {"invalid UTF-8 in a name",
         level1(R"({"name": ")"
                "\xff"
                R"(", "points": [[0,0,0],[0,0,9]], "objects": []})"),
         2,
         {"Level1.json: (file): is not valid JSON"}},
        {"a million mines",
         level1(LevelWith(mine, 1000000), {"--autoplay=1"}),
         2,
         {"Level1.json: (file): is larger than"}},
        {"100,000 humans of thirty", level1(LevelWith(human30, 100000)), 2, {"Level1.json: (file): is larger than"}},
        {"one object over the limit",
         level1(LevelWith(mine, LevelLimits::kMaxObjects + 1)),
         2,
         {"Level1.json: objects: 1001 objects, more than the limit of 1000"}},
        {"humans over the limit",
         level1(LevelWith(human30, LevelLimits::kMaxHumans / 30 + 1)),
         2,
         {"Level1.json: objects[10].settings.count: brings the level to 330 humans, more than the limit of 300"}},
        {"one point over the limit",
         level1(Points(LevelLimits::kMaxPoints + 1)),
         2,
         {"Level1.json: points: 257 points, more than the limit of 256"}},
        {"one byte over the size limit",
         level1(Points(3) + std::string(LevelLimits::kMaxFileBytes + 1 - Points(3).size(), ' ')),
         2,
         {"Level1.json: (file): is larger than 262144 bytes"}},
        {"100,000 levels of nesting in settings",
         level1(R"({"points": [[0,0,0],[0,0,9]], "objects": [{"kind":"mine","distance":1,"settings":{"x":)" +
                std::string(100000, '[') + std::string(100000, ']') + "}}]}"),
         2,
         {"Level1.json: (file): nests arrays and objects deeper than 32 levels"}},
        {"Level1 a symlink loop",
         [this](const fs::path&, std::vector<std::string>&) {
             // The old file has to go first, as a link cannot be created over an existing name.
             // The target is relative to the link's own folder, so the link leads to itself and
             // opening it fails with the system's text for a loop.
             fs::remove(LevelPath(1));
             fs::create_symlink("Level1.json", LevelPath(1));
             return Headless({"--autoplay=1"});
         },
         2,
         {"Level1.json: (file): cannot be read (Too many levels of symbolic links)"}},
        {"Level2 a directory",
         [this](const fs::path&, std::vector<std::string>&) {
             fs::remove(LevelPath(2));
             fs::create_directory(LevelPath(2));
             return Headless();
         },
         2,
         {"Level2.json: (file): is a directory"}},
        {"Level3 a FIFO",
         [this](const fs::path&, std::vector<std::string>&) {
             // Opening a FIFO for reading normally waits until something opens it for writing, and
             // nothing does here. The game has to recognise the kind of file instead of waiting on
             // it.
             fs::remove(LevelPath(3));
             ::mkfifo(LevelPath(3).c_str(), 0644);
             return Headless();
         },
         2,
         {"Level3.json: (file): is a FIFO"}},
        {"Level4 a device",
         [this](const fs::path&, std::vector<std::string>&) {
             // /dev/zero has no end, so reading to the end of the file would never finish. The
             // message must say device, which means the check looks at the link's target and not
             // at the link.
             fs::remove(LevelPath(4));
             fs::create_symlink("/dev/zero", LevelPath(4));
             return Headless();
         },
         2,
         {"Level4.json: (file): is a device"}},
        {"Level5 missing",
         [this](const fs::path&, std::vector<std::string>&) {
             fs::remove(LevelPath(5));
             return Headless();
         },
         2,
         {"Level5.json: missing"}},
        {"a refused level in --check-levels",
         [this](const fs::path&, std::vector<std::string>&) {
             // One point is valid JSON but no track. The arguments are spelled out because this
             // mode is tested without the headless run's flags.
             Level(2, "{\"points\": [[0,0,0]], \"objects\": []}");
             return std::vector<std::string>{"--check-levels", "--seed", "1", "--data-dir", data.string()};
         },
         2,
         {"Level2.json: points: expected at least two points"}},
    };
    RunCases(cases);
}

TEST_F(BadInput, BadScriptsFlagsAndSettingsAreRefusedByName) {
    auto script = [this](std::string text) {
        return [this, text](const fs::path& w, std::vector<std::string>&) {
            Write(w / "script.json", text);
            return Headless({"--input", (w / "script.json").string()});
        };
    };
    // These follow the good values from Headless, so a second --seed or --data-dir is refused even
    // though a valid one stands before it.
    auto flags = [this](std::vector<std::string> extra) {
        return [this, extra](const fs::path&, std::vector<std::string>&) { return Headless(extra); };
    };
    // Entries are counted from 0, so the 1e39 row, whose first entry is good, names entry 1. That
    // value fits a double but is beyond the largest float, about 3.4e38. The flag rows hold values
    // that C's lenient number parsing would accept in part or whole: 0x10 as 16, a 5 after a
    // space, and 100x100 with the rest ignored.
    std::vector<Case> cases = {
        {"finger as text",
         script(R"([{"frame":10,"kind":"tap","finger":"a"}])"),
         2,
         {"script.json: entry 0: field \"finger\" must be a whole number"}},
        {"key as a number",
         script(R"([{"frame":10,"kind":"key","key":5}])"),
         2,
         {"script.json: entry 0: field \"key\" must be a key's name"}},
        {"x of 1e39",
         script(R"([{"frame":1,"kind":"tap","x":1,"y":2},{"frame":10,"kind":"down","x":1e39,"y":5}])"),
         2,
         {"script.json: entry 1: field \"x\" must be a finite number"}},
        {"y outside the window",
         script(R"([{"frame":10,"kind":"move","x":5,"y":1281}])"),
         2,
         {"script.json: entry 0: field \"y\" must be inside the window, from 0 to 1280"}},
        {"nested too deep",
         script("[" + std::string(100000, '[') + std::string(100000, ']') + "]"),
         2,
         {"script.json: nests arrays and objects deeper than"}},
        {"a script from /dev/zero", flags({"--input", "/dev/zero"}), 2, {"/dev/zero: is a device"}},
        {"a script over the size limit",
         script(std::string(InputScript::kMaxFileBytes + 1, ' ')),
         2,
         {"script.json: is larger than"}},
        {"--seconds in hex", flags({"--seconds", "0x10"}), 2, {"--seconds needs a number", "\"0x10\""}},
        {"--seed with a space", flags({"--seed", " 5"}), 2, {"--seed needs a whole number"}},
        {"--size with junk", flags({"--size", "100x100junk"}), 2, {"--size needs WIDTHxHEIGHT"}},
        {"--data-dir empty", flags({"--data-dir", ""}), 2, {"--data-dir needs a path"}},
        {"--report empty", flags({"--report", ""}), 2, {"--report needs a path"}},
        // A bad settings file is no reason to refuse the game: defaults, one warning naming it.
        {"settings.json a directory",
         [this](const fs::path&, std::vector<std::string>&) {
             fs::remove(assets / "settings.json");
             fs::create_directory(assets / "settings.json");
             return Headless();
         },
         0,
         {"settings.json: is a directory", "using the defaults"},
         false},
        {"settings.json nested too deep",
         [this](const fs::path&, std::vector<std::string>&) {
             // The nesting sits under a key, so the top level is still an object and only the
             // depth is wrong.
             Write(assets / "settings.json", "{\"AFKey\":" + std::string(20000, '[') + std::string(20000, ']') + "}");
             return Headless();
         },
         0,
         {"settings.json: nests arrays and objects deeper than"},
         false},
    };
    RunCases(cases);
}

// Texts from outside that carry bytes which are not UTF-8 reach the report and the event log as
// valid UTF-8, and a report that cannot be written says where and why with status 1.
TEST_F(BadInput, ReportsAreValidUtf8AndAFailedWriteIsStatusOne) {
    // Returns the text so the caller can search it. Parsing runs with exceptions off: a broken
    // report gives a value that is not an object and fails the check instead of throwing out of
    // the test.
    auto checkReport = [](const fs::path& report) {
        std::string text = ReadAll(report);
        EXPECT_TRUE(Utf8::IsValid(text));
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        EXPECT_TRUE(j.is_object() && j.contains("log")) << text.substr(0, 300);
        return text;
    };
    {
        SCOPED_TRACE("privacy address with an invalid byte, from the environment");
        Prepare();
        fs::path report = work / "r.json";
        // Thirty frames end no level, so no bot: its run would rightly fail.
        Outcome r =
            RunGame(work, Headless({"--report", report.string()}),
                    {"VALTORIS_ASSETS=" + assets.string(), "VALTORIS_PRIVACY_POLICY_URL=https://a.example/\xff"});
        EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
        // A bad address does not stop the run; it ends with status 0 and the complaint is found in
        // the report.
        EXPECT_NE(checkReport(report).find("VALTORIS_PRIVACY_POLICY_URL: privacyPolicyURL is not valid UTF-8"),
                  std::string::npos);
    }
    {
        SCOPED_TRACE("a data folder named with an invalid byte, holding a damaged save");
        Prepare();
        // The byte 0xFF never occurs in valid UTF-8. The literal is split because a hex escape
        // takes in each hex digit that follows, and the d of dir is one.
        fs::path odd = work /
                       "u\xff"
                       "dir";
        fs::create_directories(odd);
        Write(odd / "data.dat", "damaged");
        fs::path report = work / "r.json";
        // Headless is not used because the run needs the odd folder as its data folder and more
        // than thirty frames to play a level.
        Outcome r = RunGame(
            work,
            {"--headless", "--autoplay=1", "--seed", "1", "--data-dir", odd.string(), "--report", report.string()},
            {"VALTORIS_ASSETS=" + assets.string()});
        EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
        // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, which must stand where
        // the 0xFF byte was.
        EXPECT_NE(checkReport(report).find("u\xEF\xBF\xBD"
                                           "dir"),
                  std::string::npos)
            << "the path, byte replaced";
        EXPECT_TRUE(Utf8::IsValid(ReadAll(odd / "events.jsonl")));
    }

    std::vector<Case> cases = {
        {"--report /dev/full",
         [this](const fs::path&, std::vector<std::string>&) {
             // Each write to /dev/full fails as if the disk had no space left, so opening the path
             // works and the error only shows up on writing.
             return Headless({"--report", "/dev/full"});
         },
         1,
         {"cannot write the report to /dev/full: No space left on device"},
         false},
        {"--autoplay=1 --report /dev/full",
         [this](const fs::path&, std::vector<std::string>&) {
             return Headless({"--autoplay=1", "--report", "/dev/full"});
         },
         1,
         {"cannot write the report to /dev/full: No space left on device"},
         false},
        {"a report path that is a directory",
         [this](const fs::path& w, std::vector<std::string>&) {
             return Headless({"--report", w.string()});
         },
         1,
         {"cannot write the report to " + (fs::path(dataDir) / "bad-input").string() + ": it is a directory"},
         false},
        {"a full disk keeps the old report",
         [this](const fs::path& w, std::vector<std::string>&) {
             // The report outgrows the 2048-byte cap, which the system reports as File too large.
             // The old content must survive, so the target cannot be emptied before the new report
             // is completely written.
             Write(w / "old.json", "{\"old\": true}\n");
             return Headless({"--frames", "4000", "--autoplay=1", "--report", (w / "old.json").string()});
         },
         1,
         {"cannot write the report to " + (fs::path(dataDir) / "bad-input" / "old.json").string() + ": File too large"},
         false,
         true,
         [](const fs::path& w) {
             EXPECT_EQ(ReadAll(w / "old.json"), "{\"old\": true}\n");
             // Looks for the name anywhere in each entry, so a temporary file with any ending
             // after old.json.tmp is caught.
             for (const auto& e : fs::directory_iterator(w))
                 EXPECT_EQ(e.path().filename().string().find("old.json.tmp"), std::string::npos)
                     << "a temporary file left";
         }},
    };
    RunCases(cases);
}

// The limits leave room: a level at every limit at once - the most points, objects and human
// figures, and exactly the largest file - loads and is played to its end; one byte more is refused.
TEST_F(BadInput, ALevelAtEveryLimitLoadsAndPlays) {
    Prepare();
    nlohmann::json level = nlohmann::json::parse(ReadAll(LevelPath(1)));
    // A reference into the level, so the objects added below land in it directly. It stays valid
    // when the points are replaced, as the members of a JSON object are held in a map.
    nlohmann::json& objects = level["objects"];
    // The shipped track's length, drawn through the most points a level may have.
    nlohmann::json points = nlohmann::json::array();
    // Dividing by one less than the number of points puts the last one exactly at 340: with 256
    // points, i runs to 255 and the spacing is 340 / 255, about 1.33.
    for (size_t i = 0; i < LevelLimits::kMaxPoints; ++i)
        points.push_back({0, 0, 340.0 * static_cast<double>(i) / (LevelLimits::kMaxPoints - 1)});
    level["points"] = points;
    // A human object without a count stands for one figure, and the sum has to follow the game's
    // own rule or the level would miss the limit or pass it.
    long humans = 0;
    for (const auto& o : objects)
        if (o["kind"] == "human") humans += o.contains("settings") ? o["settings"].value("count", 1) : 1;
    // Adds groups of up to 30 and cuts the last one to fit: with 45 figures still to place, it
    // adds 30 and then 15. This comes before the decorations because each group also uses up an
    // object.
    for (int d = 40; humans < LevelLimits::kMaxHumans; d += 7) {
        long count = std::min<long>(30, LevelLimits::kMaxHumans - humans);
        objects.push_back({{"kind", "human"}, {"distance", d % 280}, {"offset", 0}, {"settings", {{"count", count}}}});
        humans += count;
    }
    // Fills what is left of the object limit with trees on alternating sides, 14 units from the
    // middle, and the distance wraps at 330 to stay on the 340-unit track.
    for (int i = 0; objects.size() < LevelLimits::kMaxObjects; ++i)
        objects.push_back({{"kind", "decoration"},
                           {"distance", i % 330},
                           {"offset", i % 2 ? 14 : -14},
                           {"settings", {{"look", "tree"}}}});
    std::string text = level.dump();
    // Must hold before the padding: the sizes are unsigned, so a longer text would make the
    // subtraction wrap to a huge count.
    ASSERT_LT(text.size(), LevelLimits::kMaxFileBytes);
    text += std::string(LevelLimits::kMaxFileBytes - text.size(), ' ');
    Level(1, text);
    fs::remove(data / "data.dat");  // a new player, so Level1 is the one played

    fs::path report = work / "r.json";
    Outcome r = RunGame(
        work, {"--headless", "--autoplay=1", "--seed", "1", "--data-dir", data.string(), "--report", report.string()},
        {"VALTORIS_ASSETS=" + assets.string()});
    // Stops here on failure, since the parse below throws if the report is absent or broken.
    ASSERT_EQ(r.status, 0) << r.err.substr(0, 2000);
    nlohmann::json j = nlohmann::json::parse(ReadAll(report));
    ASSERT_EQ(j["levels"].size(), 1u);
    EXPECT_EQ(j["levels"][0]["number"], 1);
    // Losing is accepted too: the point is that the level is played to an end, not that the bot
    // can win it.
    EXPECT_TRUE(j["levels"][0]["outcome"] == "win" || j["levels"][0]["outcome"] == "lose");

    // The added space makes 262145 bytes and changes nothing else, so the refusal can only come
    // from the size.
    Level(1, text + " ");
    r = RunGame(work, Headless(), {"VALTORIS_ASSETS=" + assets.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Level1.json: (file): is larger than 262144 bytes"), std::string::npos) << r.err;
}
