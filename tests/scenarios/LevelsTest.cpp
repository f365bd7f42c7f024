// The shipped levels (twelve made by hand, then the generated ones) and the level check that
// guards them: every file valid and played
// in turn, the set covering every object kind, every form, fever and each element's top stage,
// difficulty that rises, the check's health lines on small made-up levels, and the bot winning
// every level through the game's own command line.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/LevelCheck.h"
#include "content/GameContent.h"
#include "content/gameplay/LevelLibrary.h"
#include "content/gameplay/LevelObjectKinds.h"
#include "engine/core/Log.h"
#include "game/gameplay/DebugScript.h"
#include "game/gameplay/Settings.h"
#include "tests/support/Quoted.h"
#include "tests/support/SceneFixture.h"

using engine::Log;

namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

// Resolves the running test through /proc and takes the game binary from the same folder, whatever
// the working directory is.
fs::path Game() { return fs::read_symlink("/proc/self/exe").parent_path() / "valtoris"; }

// Runs the game binary with its output in files of the data folder; returns the exit status.
int RunGame(const std::string& args, const fs::path& dir) {
    std::string cmd = Quoted(Game()) + " " + args + " >" + Quoted(dir / "out.txt") + " 2>" + Quoted(dir / "err.txt");
    int rc = std::system(cmd.c_str());
    // The status from std::system has to be unpacked before it can be compared with an exit code.
    // -1 stands for a command that did not exit normally.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Never throws on bad input: a missing file gives a null value and broken text a discarded one.
// Neither is an object, so the callers' is_object check catches both before any field is read.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return in ? json::parse(in, nullptr, false) : json();
}
}  // namespace

class Levels : public SceneFixture {
protected:
    // Settings and content are put in place before the shipped folder is examined. The examination
    // runs again for each test, also for the parameterised fixtures derived from this one, so a
    // test may alter its reports freely.
    void SetUp() override {
        SceneFixture::SetUp();
        Settings::ResetDefaults();
        DebugScript::ResetDefaults();
        RegisterContent(ContentOptions{});
        reports = LevelCheck::ExamineFolder(LevelLibrary::DefaultFolder());
    }
    void TearDown() override {
        DebugScript::ResetDefaults();
        SceneFixture::TearDown();
    }
    std::vector<LevelCheck::Report> reports;
};

TEST_F(Levels, ThirtySixValidFilesArePlayedInTurnAndNoneNeedsASecondLook) {
    EXPECT_EQ(LevelLibrary::levelCount, 36);
    ASSERT_EQ(reports.size(), 36u);
    for (size_t i = 0; i < reports.size(); ++i) {
        const LevelCheck::Report& r = reports[i];
        SCOPED_TRACE(r.file);
        // Report i must be level i + 1, so a gap or a wrong order in the folder shows up here.
        EXPECT_EQ(r.number, static_cast<int>(i) + 1);
        EXPECT_TRUE(r.valid) << r.error;
        EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
        // A level needs exactly one start of the sprint. at() throws when the kind is absent,
        // which fails the test as well.
        EXPECT_EQ(r.counts.at("tackle_start"), 1);
        EXPECT_FALSE(r.name.empty());
    }
    EXPECT_FALSE(Log::Contains("Level refused"));
}

TEST_F(Levels, TheSetUsesEveryKindOffersEveryFormAndReachesFeverAndEachTopStage) {
    std::set<std::string> kinds;
    std::set<PortalFusion> forms, zones;
    int fever = 0, climbing = 0;
    for (const LevelCheck::Report& r : reports) {
        for (const auto& [kind, n] : r.counts) kinds.insert(kind);
        forms.insert(r.forms.begin(), r.forms.end());
        zones.insert(r.best.zones.begin(), r.best.zones.end());
        // A negative feverAt means that the best line never reaches fever, while 0 or more is
        // where it does.
        if (r.best.feverAt >= 0.0f) ++fever;
        if (r.climb >= 3.0f) ++climbing;
    }
    // The list comes from the code and not from this test, so a newly added kind fails here until
    // some shipped level uses it.
    for (const std::string& kind : LevelObjectKinds::Names()) EXPECT_TRUE(kinds.count(kind)) << kind << " is unused";
    // Walks the enum by number, which needs its values to run from 0 without gaps.
    for (int k = 0; k < kPortalFusionCount; ++k)
        EXPECT_TRUE(forms.count(static_cast<PortalFusion>(k))) << PortalFusionName(static_cast<PortalFusion>(k));
    EXPECT_GE(fever, 1);
    EXPECT_GE(climbing, 3) << "tracks should climb";
}

TEST_F(Levels, SurvivalShareFallsAlongTheCurveAndGoesOnInTheBand) {
    ASSERT_EQ(reports.size(), 36u);
    EXPECT_GE(reports.front().survivalShare, 0.9);
    EXPECT_LE(reports[11].survivalShare, 0.3);
    // The share may rise a little from one level to the next, but by no more than 0.1: after a
    // level at 0.50 the next may have 0.60. The tiny extra term absorbs rounding. Index 12 is left
    // out because it compares the last hand-made level, at the low end of the curve, with the
    // first generated one, which follows the band below instead.
    for (size_t i = 1; i < reports.size(); ++i)
        if (i != 12) EXPECT_LE(reports[i].survivalShare, reports[i - 1].survivalShare + 0.1 + 1e-9) << reports[i].file;
    // The generated levels do not have to keep getting harder without end. Each stays between 0.15
    // and 0.35, and the step rule above still holds between neighbours.
    for (size_t i = 12; i < reports.size(); ++i) {
        EXPECT_GE(reports[i].survivalShare, 0.15 - 1e-9) << reports[i].file;
        EXPECT_LE(reports[i].survivalShare, 0.35 + 1e-9) << reports[i].file;
    }
    // However small the share is, at least one line of choices must bring the player through.
    for (const LevelCheck::Report& r : reports) EXPECT_TRUE(r.best.survives) << r.file;
}

// The paper walk on levels of a few objects, from the game's start health of 10: the most and
// the least health over every combination of choices, and the share that survives.
struct LineCase {
    const char* name;
    const char* objects;
    int best;   // health at the sprint; -1: runs out
    int worst;  // the same for the worse choices
    // Whether the best line reaches fever; the worst line is not asked.
    bool fever;
    // The zones turned on the best line, compared in order. Empty means that none may turn.
    std::vector<PortalFusion> zones;
    // Surviving combinations divided by all combinations, from 0 to 1.
    double share;
};

class LevelCheckLines : public Levels, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LevelCheckLines, FollowTheGamesNumbers) {
    const LineCase& c = GetParam();
    // Wraps the case's objects in a straight track of 200 units and adds the sprint at 160. The
    // comma before the sprint is fixed, so a case must give at least one object, and its objects
    // must lie before 160.
    std::string text = std::string(R"({"points": [[0,0,0],[0,0,100],[0,0,200]], "objects": [)") + c.objects +
                       R"(, {"kind": "tackle_start", "distance": 160}]})";
    LevelFile level;
    std::string error;
    ASSERT_TRUE(LevelFile::Parse(text, "Case.json", level, error)) << error;
    LevelCheck::Report r = LevelCheck::Examine(level, 1);
    ASSERT_TRUE(r.valid) << r.error;
    // Death is folded into -1, so one number tells both whether a line survives and with how much.
    // With the pair of +15 and x2 the best line has 10 + 15 = 25 and the worst 10 * 2 = 20.
    EXPECT_EQ(r.best.survives ? r.best.health : -1, c.best);
    EXPECT_EQ(r.worst.survives ? r.worst.health : -1, c.worst);
    EXPECT_EQ(r.best.feverAt >= 0.0f, c.fever);
    EXPECT_EQ(r.best.zones, c.zones);
    // In the case of the building pair of health 10, taking the +20 gate leaves 10 + 20 - 10 = 20,
    // while passing it leaves 10 - 10 = 0, which counts as running out. Half of the ways survive,
    // so the share is 0.5.
    EXPECT_DOUBLE_EQ(r.survivalShare, c.share);
}

// The start health of 10 is part of each expected number. Lone gates may be passed: +7 taken and
// -3 avoided give 17, the reverse gives 7. With fever, 10 + 95 = 105 is kept whole through the
// buildings of 50, while 10 - 1 = 9 dies at them. After +20 the Human gate drops 30 to 5, and the
// Fire gate beside it keeps 30. The last two cases both end at 90 and differ only in order: the
// portal is passed at 10 in one and at 70 in the other, and only the first turns a zone.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCheckLines,
    ::testing::Values(LineCase{"BetterAndWorseGateOfAPair",
                               R"({"kind": "gate_pair", "distance": 20, "settings": {"left": "+15", "right": "x2"}})",
                               25,
                               20,
                               false,
                               {},
                               1.0},
                      LineCase{"LoneGatesTakenOrPassed",
                               R"({"kind": "gate", "distance": 20, "offset": -2, "settings": {"op": "+7"}},
                    {"kind": "gate", "distance": 30, "offset": 2, "settings": {"op": "-3"}})",
                               17,
                               7,
                               false,
                               {},
                               1.0},
                      LineCase{"HumansAddOneEach",
                               R"({"kind": "human", "distance": 20, "settings": {"count": 4}})",
                               14,
                               14,
                               false,
                               {},
                               1.0},
                      LineCase{"SingleBuildingsAndMinesAreSteeredAround",
                               R"({"kind": "building", "distance": 20, "offset": 2, "settings": {"health": 40}},
                    {"kind": "mine", "distance": 30, "offset": -2})",
                               10,
                               10,
                               false,
                               {},
                               1.0},
                      LineCase{"ABuildingPairCostsOneBuilding",
                               R"({"kind": "gate", "distance": 10, "settings": {"op": "+20"}},
                    {"kind": "building", "distance": 30, "settings": {"health": 10, "count": 2}})",
                               20,
                               -1,
                               false,
                               {},
                               0.5},
                      LineCase{"ARandomBuildingCountsAsTheTallest",
                               R"({"kind": "gate", "distance": 10, "settings": {"op": "+60"}},
                    {"kind": "building", "distance": 30, "settings": {"health": 0, "count": 2}})",
                               11,
                               -1,
                               false,
                               {},
                               0.5},
                      LineCase{"FeverBurstsABuildingPairReachedInTime",
                               R"({"kind": "gate_pair", "distance": 10, "settings": {"left": "+95", "right": "-1"}},
                    {"kind": "building", "distance": 40, "settings": {"health": 50, "count": 2}})",
                               105,
                               -1,
                               true,
                               {},
                               0.5},
                      LineCase{"TheHumanGateSetsHealthBackToFive",
                               R"({"kind": "gate", "distance": 10, "settings": {"op": "+20"}},
                    {"kind": "portal", "distance": 30, "settings": {"gates": ["Human", "Fire"]}})",
                               30,
                               5,
                               false,
                               {},
                               1.0},
                      LineCase{"TopStageAfterAPortalPassedLowTurnsTheZone",
                               R"({"kind": "portal", "distance": 10, "settings": {"gates": ["Fire", "Water"]}},
                    {"kind": "gate", "distance": 30, "settings": {"op": "+80"}})",
                               90,
                               10,
                               false,
                               {PortalFusion::Fire},
                               1.0},
                      LineCase{"APortalPassedAtFiftyAlreadyShowsTheTopSkinAndTurnsNoZone",
                               R"({"kind": "gate", "distance": 10, "settings": {"op": "+60"}},
                    {"kind": "portal", "distance": 30, "settings": {"gates": ["Thunder"]}},
                    {"kind": "gate", "distance": 50, "settings": {"op": "+20"}})",
                               90,
                               10,
                               false,
                               {},
                               1.0}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(Levels, AFolderWithAGapARefusedFileAndNoSprintIsReportedFileByFile) {
    fs::path folder = fs::path(dataDir) / "levels";
    fs::create_directories(folder);
    // The stream is a temporary, closed at the end of the statement, so each file is complete on
    // the disk before the folder is examined.
    auto write = [&](const char* name, const std::string& text) { std::ofstream(folder / name) << text; };
    const std::string good = R"({"points": [[0,0,0],[0,0,100],[0,0,200]],
        "objects": [{"kind": "human", "distance": 20, "settings": {"count": 3, "spacing": 0.8}},
                    {"kind": "portal", "distance": 10}, {"kind": "tackle_start", "distance": 160}]})";
    // Level2 is left out on purpose. Level3 puts a human at 400 on a track of 100, Level4 has no
    // sprint, and Level5 is good again, to show that the examination goes on past the gap and the
    // refused files.
    write("Level1.json", good);
    write("Level3.json", R"({"points": [[0,0,0],[0,0,100]], "objects": [{"kind": "human", "distance": 400}]})");
    write("Level4.json", R"({"points": [[0,0,0],[0,0,100]], "objects": []})");
    write("Level5.json", good);

    std::vector<LevelCheck::Report> found = LevelCheck::ExamineFolder(folder.string());
    // Four files give five reports, because the missing number gets a report of its own. Index 1
    // is therefore Level2, and the later indexes still match their level numbers less one.
    ASSERT_EQ(found.size(), 5u);
    EXPECT_TRUE(found[0].valid) << found[0].error;  // a spacing of exactly 0.8 is allowed
    EXPECT_FALSE(found[1].valid);
    EXPECT_NE(found[1].error.find("Level2.json: missing"), std::string::npos) << found[1].error;
    EXPECT_FALSE(found[2].valid);
    EXPECT_NE(found[2].error.find("Level3.json: objects[0].distance"), std::string::npos) << found[2].error;
    EXPECT_FALSE(found[3].valid);
    EXPECT_NE(found[3].error.find("tackle_start"), std::string::npos) << found[3].error;
    EXPECT_TRUE(found[4].valid);
    EXPECT_FALSE(LevelCheck::AllGood(found));
    std::string text = LevelCheck::Format(found);
    // Only levels 1 and 5 are valid, and the missing one counts in the total.
    EXPECT_NE(text.find("2 of 5 levels valid"), std::string::npos) << text;
}

// The command a designer runs: every shipped level checked and played by the bot with seed 1.
TEST_F(Levels, CheckLevelsCommandReportsEveryLevelAndTheBotWinsEach) {
    ASSERT_TRUE(fs::exists(Game())) << Game();
    fs::path report = fs::path(dataDir) / "check.json";
    int rc = RunGame("--check-levels --seed 1 --report '" + report.string() + "'", dataDir);
    std::ifstream err(fs::path(dataDir) / "err.txt");
    // Read before the exit status is checked, so that a failure prints what the game wrote to its
    // error output.
    std::string errText((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << errText;
    json j = ReadJson(report);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["all_good"], true);
    ASSERT_EQ(j["levels"].size(), 36u);
    for (const json& l : j["levels"]) {
        SCOPED_TRACE(l["file"].get<std::string>());
        EXPECT_GT(l["track_length"].get<double>(), 250.0);
        EXPECT_TRUE(l["best"]["survives"].get<bool>());
        // One seed means one bot run for each level, which is also why the summary line below
        // counts 36 runs for 36 levels.
        ASSERT_EQ(l["autopilot"].size(), 1u);
        EXPECT_EQ(l["autopilot"][0]["outcome"], "win");
        EXPECT_GT(l["autopilot"][0]["final_health"].get<int>(), 0);
    }
    std::ifstream out(fs::path(dataDir) / "out.txt");
    std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("36 of 36 levels valid; the autopilot won 36 of 36 runs"), std::string::npos) << text;
}

// A designer's files, wherever they lie: each checked by the same rules and played through the
// game with --level; a refused one is named with its field and makes the check exit 2.
TEST_F(Levels, CheckLevelsWithFilesChecksJustThoseWhereverTheyLie) {
    ASSERT_TRUE(fs::exists(Game())) << Game();
    fs::path mine = fs::path(dataDir) / "mine";
    fs::create_directories(mine);
    // The copy keeps its name but lies outside the shipped folder. The number 2 expected below
    // shows that a level keeps its number there, and the path in the report must be that of the
    // copy.
    fs::copy_file(fs::path(LevelLibrary::DefaultFolder()) / "Level2.json", mine / "Level2.json");
    std::ofstream(mine / "broken.json")
        << R"({"points": [[0,0,0],[0,0,100]], "objects": [{"kind": "mine", "distance": 400}]})";
    fs::path report = fs::path(dataDir) / "check.json", refused = fs::path(dataDir) / "refused.json";
    EXPECT_EQ(
        RunGame("--check-levels '" + (mine / "Level2.json").string() + "' --seed 1 --report '" + report.string() + "'",
                dataDir),
        0);
    json j = ReadJson(report);
    ASSERT_TRUE(j.is_object());
    ASSERT_EQ(j["levels"].size(), 1u) << j.dump();
    const json& good = j["levels"][0];
    EXPECT_EQ(good["number"], 2);
    EXPECT_EQ(good["path"], (mine / "Level2.json").string());
    EXPECT_TRUE(good["failures"].empty()) << good["failures"].dump();
    ASSERT_EQ(good["autopilot"].size(), 1u);
    EXPECT_EQ(good["autopilot"][0]["outcome"], "win");
    // The best line, the sprint at three rates, six decision players, seven baselines and the
    // two replays without the object that killed them.
    ASSERT_EQ(good["players"].size(), 19u);
    for (const json& p : good["players"]) {
        const std::string who = p["player"];
        // "tap" is compared whole, because a prefix test would also take in "tap_without", the
        // replay with an object removed, which is not held to losing here.
        const bool baseline = who == "tap" || who == "hold" || who.rfind("drag_", 0) == 0 || who == "random";
        // A player who makes no real choices must not get through this level, and its report must
        // say where it died.
        if (baseline) EXPECT_EQ(p["outcome"], "lose") << who;
        if (baseline) EXPECT_TRUE(p.contains("died")) << who;
        if (who == "best_line" || who.rfind("sprint_", 0) == 0) EXPECT_EQ(p["outcome"], "win") << who;
    }
    EXPECT_TRUE(good.contains("sprint") && good["sprint"].contains("10_taps")) << good.dump();

    // With a refused file among them the check names it and plays nothing: exit 2.
    EXPECT_EQ(RunGame("--check-levels '" + (mine / "Level2.json").string() + "' '" + (mine / "broken.json").string() +
                          "' --seed 1 --report '" + refused.string() + "'",
                      dataDir),
              2);
    j = ReadJson(refused);
    ASSERT_TRUE(j.is_object());
    ASSERT_EQ(j["levels"].size(), 2u) << j.dump();
    EXPECT_EQ(j["levels"][0]["valid"], true);
    const json& bad = j["levels"][1];
    EXPECT_EQ(bad["valid"], false);
    // The message must give both the file and the field, since a designer may pass many files at
    // once.
    EXPECT_NE(bad["error"].get<std::string>().find("broken.json: objects[0].distance"), std::string::npos)
        << bad.dump();
}

// The twelve hand-made levels in a row and on into the first generated ones, as a player meets
// them, with each of five seeds (one test per seed, about five seconds each, so ctest runs them
// side by side).
class LevelsAutoplay : public SceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LevelsAutoplay, FirstFourteenLevelsWonInOrder) {
    ASSERT_TRUE(fs::exists(Game())) << Game();
    const int seed = GetParam();
    fs::path data = fs::path(dataDir) / "data", report = fs::path(dataDir) / "report.json";
    // A new, empty data folder holds no earlier save, so the run begins at level 1.
    fs::create_directories(data);
    // One process plays all fourteen levels, so progress and state carry over from each level to
    // the next, unlike in a check of single levels.
    int rc = RunGame("--headless --autoplay=14 --seed " + std::to_string(seed) + " --data-dir '" + data.string() +
                         "' --report '" + report.string() + "'",
                     dataDir);
    EXPECT_EQ(rc, 0);
    json j = ReadJson(report);
    ASSERT_TRUE(j.is_object());
    // Exactly fourteen results, and entry i must be level i + 1 and won, so a loss anywhere in the
    // row fails the test.
    ASSERT_EQ(j["levels"].size(), 14u) << j["levels"].dump();
    for (int i = 0; i < 14; ++i) {
        const json& l = j["levels"][static_cast<size_t>(i)];
        SCOPED_TRACE("Level" + std::to_string(i + 1));
        EXPECT_EQ(l["number"], i + 1);
        EXPECT_EQ(l["outcome"], "win");
        EXPECT_GT(l["seconds"].get<double>(), 30.0);
        EXPECT_GT(l["final_health"].get<int>(), 0);
    }
    // The saved index counts from zero: fourteen wins from index 0 leave 14, which is level 15,
    // the next to play.
    EXPECT_EQ(j["values"]["currentLevel"], 14);
}

// Each seed becomes a test of its own, which a runner can start in parallel.
INSTANTIATE_TEST_SUITE_P(Seeds, LevelsAutoplay, ::testing::Values(1, 2, 3, 4, 5));

// Shipped levels played through the game by every player of the check, with ordinary touches:
// the decision players, the baselines, and the sprint at three tap rates. Each level is played
// once (seed 1) and its runs shared by every case of the table.
const LevelCheck::Report& PlayedLevel(int level, const std::string& dir) {
    // The cache lives as long as the process, so cases share a level's runs only when they run in
    // the same one. Handing out references is fine because std::map does not move its elements
    // when others are added.
    static std::map<int, LevelCheck::Report> played;
    auto found = played.find(level);
    if (found != played.end()) return found->second;
    // Content must be registered before this call. The Levels fixture does it in SetUp, and
    // LevelsPlayers does it in the test body.
    std::vector<LevelCheck::Report> reports =
        LevelCheck::ExamineFiles({LevelLibrary::DefaultFolder() + "/Level" + std::to_string(level) + ".json"});
    std::string error;
    EXPECT_TRUE(reports[0].valid) << reports[0].error;
    // An ASSERT cannot be used here because the function returns a value. After a failure the
    // report is therefore still stored, and later cases read that same report without playing
    // again.
    EXPECT_TRUE(LevelCheck::Play(Game().string(), reports, {1}, 0, dir, 4, nullptr, error)) << error;
    return played[level] = reports[0];
}

// One row looks at one player on one level. Players of that level that have no row are not checked
// by the table.
struct PlayerCase {
    int level;
    const char* player;
    const char* outcome;
    // What a losing run dies at: the start of the object's description.
    const char* diesAt;
};

class LevelsPlayers : public SceneFixture, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(LevelsPlayers, EachPlayerMeetsItsEnd) {
    const PlayerCase& c = GetParam();
    RegisterContent(ContentOptions{});
    const LevelCheck::Report& r = PlayedLevel(c.level, dataDir);
    // Without this flag a misspelled or dropped player would match no run, and the case would pass
    // without checking anything.
    bool found = false;
    for (const LevelCheck::BotRun& run : r.players)
        if (run.player == c.player) {
            found = true;
            EXPECT_EQ(run.outcome, c.outcome) << c.player << " on level " << c.level;
            if (std::string(c.outcome) == "lose") {
                // A test for the beginning of the string: the killer's name goes on with its
                // place, as in "mine at 30.0", and the table gives only the kind.
                EXPECT_EQ(run.killerName.rfind(c.diesAt, 0), 0u) << run.killerName;
                EXPECT_GE(run.endDistance, 0.0f);
            }
        }
    EXPECT_TRUE(found) << c.player;
    // Whatever the player of the row does, the bot must win the same level, so a loss is the
    // player's and not the level's.
    ASSERT_EQ(r.autoplay.size(), 1u);
    EXPECT_EQ(r.autoplay[0].outcome, "win");
}

// The rows show where simple play stops working: the one-step player wins levels 1 and 3 and loses
// level 8, which the best line wins. On level 3 the tap-only player still loses after the object
// that killed it is taken out, so that level does not hang on a single mine. Rows that win leave
// the last field empty, since it is read only for losses.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelsPlayers,
    ::testing::Values(PlayerCase{1, "tap", "win", ""}, PlayerCase{1, "one_step", "win", ""},
                      PlayerCase{2, "hold", "lose", "mine"}, PlayerCase{2, "drag_left", "lose", "mine"},
                      PlayerCase{3, "left", "lose", "gate_pair"}, PlayerCase{3, "one_step", "win", ""},
                      PlayerCase{3, "tap_without", "lose", "mine"}, PlayerCase{5, "greedy", "lose", "gate_pair"},
                      PlayerCase{7, "right", "lose", "gate_pair"}, PlayerCase{8, "one_step", "lose", "building"},
                      PlayerCase{8, "best_line", "win", ""}, PlayerCase{10, "nearer", "lose", "gate_pair"},
                      PlayerCase{11, "missed", "lose", "gate_pair"}, PlayerCase{12, "drag_right", "lose", "mine"}));

TEST_F(Levels, TenTapsASecondLandTheEnemyFartherThanNone) {
    const LevelCheck::Report& r = PlayedLevel(3, dataDir);
    // A lost sprint run becomes -1 and a missing one stays at 0. Both fail the first check when it
    // is the run without taps, and the second when it is the fast one.
    double none = 0, fast = 0;
    for (const LevelCheck::BotRun& run : r.players) {
        if (run.player == "sprint_0") none = run.outcome == "win" ? run.multiplier : -1;
        if (run.player == "sprint_10") fast = run.outcome == "win" ? run.multiplier : -1;
    }
    EXPECT_GT(none, 1.0);
    EXPECT_GT(fast, none);
}

// The rules on made-up runs of a small level: each case gives the runs and the failure the
// check must name (empty: none).
struct RuleCase {
    const char* name;
    // The level number decides which rules apply: a player that always goes left may not win level
    // 3, while a position player may win level 2.
    int number;
    std::vector<LevelCheck::BotRun> runs;
    const char* failure;
};

// Fills in a run by hand so that the rules can be tried without playing. The default sprint health
// of 25 equals the best paper health of the level used below, 10 + 15, so a run breaks the health
// rule only when a case asks for it. The killer's name and place are set for wins too, and a case
// expects that name in its message.
LevelCheck::BotRun Ran(const char* player, const char* outcome, double multiplier = 0.0, int sprintHealth = 25) {
    LevelCheck::BotRun run;
    run.player = player;
    run.seed = 1;
    run.outcome = outcome;
    run.multiplier = multiplier;
    run.sprintHealth = sprintHealth;
    run.killerName = "mine at 30.0";
    run.endDistance = 29.5f;
    return run;
}

class LevelCheckRules : public Levels, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(LevelCheckRules, FireWhereTheRunsBreakThem) {
    const RuleCase& c = GetParam();
    LevelFile level;
    std::string error;
    ASSERT_TRUE(LevelFile::Parse(R"({"points": [[0,0,0],[0,0,100],[0,0,200]], "objects": [
        {"kind": "gate_pair", "distance": 20, "settings": {"left": "+15", "right": "x2"}},
        {"kind": "tackle_start", "distance": 160}]})",
                                 "Rules.json", level, error))
        << error;
    std::vector<LevelCheck::Report> set{LevelCheck::Examine(level, c.number)};
    // The runs are put in where playing would have left them. Judge then writes what it finds into
    // the failures of the same reports.
    set[0].players = c.runs;
    LevelCheck::Judge(set);
    std::string all;
    for (const std::string& f : set[0].failures) all += f + "\n";
    // An empty text demands no failure at all. A case with a text only needs it somewhere in the
    // joined list, so other rules may fire beside it.
    if (std::string(c.failure).empty())
        EXPECT_TRUE(set[0].failures.empty()) << all;
    else
        EXPECT_NE(all.find(c.failure), std::string::npos) << all;
}

// Each failing case goes just past its rule: a sprint health of 24 against the 25 on paper, or a
// landing at 4.5 with taps against 5.0 without. The cases with an empty text give the allowed
// side, such as 8.0 against 4.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCheckRules,
    ::testing::Values(
        RuleCase{"APositionPlayerWinsFromLevelThree", 3, {Ran("left", "win")}, "always takes the left gate"},
        RuleCase{"APositionPlayerMayWinLevelTwo", 2, {Ran("missed", "win")}, ""},
        RuleCase{"OneStepLosesAnEarlyLevel", 2, {Ran("one_step", "lose")}, "the one-step player"},
        RuleCase{"TheBestLineLoses", 4, {Ran("best_line", "lose")}, "the best line loses it with seed 1: dies"},
        RuleCase{"TheBestLineMissesThePaperHealth", 4, {Ran("best_line", "win", 0, 24)}, "the paper walk with 25"},
        RuleCase{"TheTapOnlyPlayerWinsWithoutTheObjectThatKilledIt",
                 3,
                 {Ran("tap", "lose"), Ran("tap_without", "win")},
                 "once mine at 30.0 is taken out"},
        RuleCase{"TappingLandsNoFarther",
                 2,
                 {Ran("sprint_0", "win", 5.0), Ran("sprint_10", "win", 4.5)},
                 "tapping must land farther"},
        RuleCase{"TappingLandsFarther", 2, {Ran("sprint_0", "win", 4.0), Ran("sprint_10", "win", 8.0)}, ""}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// Two levels open alike when the kinds and lanes of their first 60 units agree, whatever the
// distances and settings; each case gives the second level's first objects.
struct OpeningCase {
    const char* name;
    const char* objects;
    // Whether the second level must be named as opening like the first.
    bool alike;
};

class LevelCheckOpenings : public Levels, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(LevelCheckOpenings, TwoLevelsShareAnOpeningByKindsAndLanes) {
    const OpeningCase& c = GetParam();
    // The pair at 70 and the sprint are added to both levels. They lie past the first 60 units, so
    // they cannot make two openings alike or different. A comma follows the case's objects, so
    // these must not be empty.
    auto parse = [](const std::string& objects, const char* name) {
        LevelFile level;
        std::string error;
        EXPECT_TRUE(
            LevelFile::Parse(R"({"points": [[0,0,0],[0,0,100],[0,0,200]], "objects": [)" + objects +
                                 R"(, {"kind": "gate_pair", "distance": 70, "settings": {"left": "+15", "right": "x2"}},
            {"kind": "tackle_start", "distance": 160}]})",
                             name, level, error))
            << error;
        return level;
    };
    // The opening this must give is "portal@C mine@R mine@L": no offset is the centre, 0.8 the
    // right lane and -3.3 the left. The decoration at 40 lies within the 60 units but does not
    // appear in it, and no case repeats it.
    const std::string first = R"({"kind": "portal", "distance": 12, "settings": {"gates": ["Fire", "Water"]}},
        {"kind": "mine", "distance": 26, "offset": 0.8},
        {"kind": "mine", "distance": 36, "offset": -3.3},
        {"kind": "decoration", "distance": 40, "offset": 6, "settings": {"look": "tree"}})";
    std::vector<LevelCheck::Report> set{LevelCheck::Examine(parse(first, "Level3.json"), 3),
                                        LevelCheck::Examine(parse(c.objects, "Level4.json"), 4)};
    LevelCheck::Judge(set);
    std::string all;
    for (const std::string& f : set[1].failures) all += f + "\n";
    // The whole message is searched for, so the lanes are checked along with the match. It belongs
    // to the later level, and the loop below makes sure that the earlier one is not blamed.
    EXPECT_EQ(all.find("it opens like level 3 (portal@C mine@R mine@L in the first 60 units)") != std::string::npos,
              c.alike)
        << all;
    for (const std::string& f : set[0].failures) EXPECT_EQ(f.find("opens like"), std::string::npos) << f;
}

// In the first case the mines at 1.4 and -2.3 still fall in the right and left lanes, so moving
// and swaying them changes nothing. In the second, 0.3 is too near the middle for the right lane.
// The third has the same objects in another order, which counts as a difference. In the last, the
// extra mine at 62 is just past the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCheckOpenings,
    ::testing::Values(
        OpeningCase{"OtherDistancesOffsetsAndSettingsAreAlike",
                    R"({"kind": "portal", "distance": 18, "settings": {"gates": ["Heart", "Thunder", "Fire"]}},
                       {"kind": "mine", "distance": 30, "offset": 1.4, "settings": {"sway": {"amplitude": 0.6, "period": 3}}},
                       {"kind": "mine", "distance": 44, "offset": -2.3})",
                    true},
        OpeningCase{"AMineOnTheOtherLaneDiffers",
                    R"({"kind": "portal", "distance": 12, "settings": {"gates": ["Fire", "Water"]}},
                       {"kind": "mine", "distance": 26, "offset": 0.3},
                       {"kind": "mine", "distance": 36, "offset": -3.3})",
                    false},
        OpeningCase{"ThePortalAfterTheMinesDiffers",
                    R"({"kind": "mine", "distance": 16, "offset": 0.8},
                       {"kind": "mine", "distance": 26, "offset": -3.3},
                       {"kind": "portal", "distance": 40, "settings": {"gates": ["Fire", "Water"]}})",
                    false},
        OpeningCase{"AnObjectPastSixtyUnitsDoesNotCount",
                    R"({"kind": "portal", "distance": 12, "settings": {"gates": ["Fire", "Water"]}},
                       {"kind": "mine", "distance": 26, "offset": 0.8},
                       {"kind": "mine", "distance": 36, "offset": -3.3},
                       {"kind": "mine", "distance": 62, "offset": 3.3})",
                    true}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

// Over the set: the greedy player may win at most half of levels 5 to 12, and the one-step
// player not all of 7 to 12.
TEST_F(Levels, TheSetRulesNameTheGreedyAndTheOneStepPlayersWins) {
    std::vector<LevelCheck::Report> set;
    for (int n = 5; n <= 12; ++n) {
        // A copy of the real report, so only its players are replaced and the fixture's reports
        // stay as examined.
        LevelCheck::Report r = reports[static_cast<size_t>(n - 1)];
        // The greedy player wins levels 5 to 8, four of eight, which is exactly the limit. The
        // one-step player wins all of them, which breaks its own rule from the start.
        r.players = {Ran("greedy", n <= 8 ? "win" : "lose"), Ran("one_step", "win")};
        set.push_back(r);
    }
    LevelCheck::Judge(set);
    // Tells whether a failure of level n contains the text. The set begins at level 5, so level n
    // is at index n - 5.
    auto named = [&](int n, const char* text) {
        for (const std::string& f : set[static_cast<size_t>(n - 5)].failures)
            if (f.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_FALSE(named(5, "greedy")) << "four of eight is half, not more";
    // Index 5 is level 10 and player 0 the greedy one. This fifth win of eight is the first that
    // goes over half.
    set[5].players[0].outcome = "win";
    LevelCheck::Judge(set);
    EXPECT_TRUE(named(5, "greedy player"));
    // The greedy player lost level 11, so the broken rule is not reported there, although it is on
    // level 5, which it won.
    EXPECT_FALSE(named(11, "greedy player"));
    EXPECT_TRUE(named(12, "every level from 7 to 12"));
    // Level 6 is won by the one-step player too, but lies outside the range of the rule and must
    // not be named.
    EXPECT_FALSE(named(6, "every level from 7 to 12"));
}

// Where the dying ways of a level go wrong first, counted, and the object a run died at.
TEST_F(Levels, TheCheckNamesTheFirstDeadlyChoiceAndTheObjectARunDiedAt) {
    LevelFile level;
    std::string error;
    // From a health of 10 the left gates give 10 + 5 = 15 and then 15 * 2 = 30. The right gate of
    // the first pair gives 10 - 20 = -10, and that of the second 15 - 16 = -1. The mine stands
    // alone and can be steered around, so it adds no deadly choice.
    ASSERT_TRUE(LevelFile::Parse(R"({"points": [[0,0,0],[0,0,100],[0,0,200]], "objects": [
        {"kind": "gate_pair", "distance": 20, "settings": {"left": "+5", "right": "-20"}},
        {"kind": "gate_pair", "distance": 40, "settings": {"left": "x2", "right": "-16"}},
        {"kind": "mine", "distance": 60, "offset": 2},
        {"kind": "tackle_start", "distance": 160}]})",
                                 "Deadly.json", level, error))
        << error;
    LevelCheck::Report r = LevelCheck::Examine(level, 3);
    // -20 dies at once (2 ways through it); after +5, -16 dies (1 way).
    ASSERT_EQ(r.deadly.size(), 2u);
    // A deadly entry holds an index into the choices, not into the objects of the level, so its
    // distance is looked up through the choice.
    EXPECT_EQ(r.choices[r.deadly[0].choice].distance, 20.0f);
    // Ways count from 0 with the left gate, so 1 is the right one.
    EXPECT_EQ(r.deadly[0].way, 1);
    // A combination is charged to the first choice that kills it. Both gates of the second pair
    // would follow the -20, so two combinations end here, even though the second pair is never
    // reached.
    EXPECT_EQ(r.deadly[0].combinations, 2u);
    EXPECT_EQ(r.choices[r.deadly[1].choice].distance, 40.0f);
    EXPECT_EQ(r.deadly[1].combinations, 1u);
    EXPECT_EQ(r.bestWays, (std::vector<int>{0, 0}));
    // Takes a distance along the track and a sideways offset and returns an index into the level's
    // objects: 2 is the mine at 60, just ahead of the runner and 0.4 to the side. -1 means that
    // nothing there fits.
    EXPECT_EQ(LevelCheck::KillerAt(level, 59.2f, 1.6f), 2);
    EXPECT_EQ(LevelCheck::KillerAt(level, 59.2f, -2.0f), -1) << "the mine is on the other side";
    // The pair at 40 is found from the middle of the road, 0.5 before it.
    EXPECT_EQ(LevelCheck::KillerAt(level, 39.5f, 0.0f), 1);
}
