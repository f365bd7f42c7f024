/*
 * Examines level files on paper, plays them in child processes of the game, and judges both
 * results. Run drives the whole check: ExamineFiles or ExamineFolder build a list of Reports, Play
 * adds the bot runs to them, Judge turns the figures into failures, and Format and ToJson present
 * them. The Reports are the state these steps share, so the order matters: Judge reads what Play
 * collected, and AllGood reads what Judge wrote. When a file is refused, Play is skipped and the
 * rest still runs.
 */
#include "LevelCheck.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "BaselinePlayers.h"
#include "ChildProcess.h"
#include "PaperWalk.h"
#include "content/GameContent.h"
#include "content/gameplay/LevelLibrary.h"
#include "content/gameplay/LevelObjectKinds.h"
#include "engine/math/Maths.h"
#include "engine/math/Vec3.h"
#include "game/environment/EnvironmentObjectSettings.h"
#include "game/gameplay/LevelNames.h"
#include "game/gameplay/RunRules.h"
#include "game/shell/Config.h"
#include "game/shell/Data.h"
#include "game/shell/SaveFile.h"
#include "game/track/TrackObjectSettings.h"

using engine::Vec3;
namespace Maths = engine::Maths;

namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;
using Line = LevelCheck::Line;

// The sprint trigger should stand this far before the end, so the sprint has room to build.
constexpr float kSprintRoomMin = 35.0f, kSprintRoomMax = 50.0f;
// Steeper than this and the character visibly floats over or sinks into the road.
constexpr float kSteepestGrade = 12.0f;
// The difficulty curve: the first level is for everyone, the twelfth for few, and none is
// much easier than the one before it.
constexpr double kFirstLevelShare = 0.9, kTwelfthLevelShare = 0.3, kEasierAtMost = 0.10;
// Bounds for the share of surviving ways on levels past the twelfth, 15 % to 35 % with both ends
// allowed. The step from level 12 to 13 is exempt from kEasierAtMost, because the band may start
// higher than the twelfth level ended.
constexpr double kBandLow = 0.15, kBandHigh = 0.35;

// Rounds for display: Fixed(30.04) gives "30.0". Text longer than the buffer would be cut at 63
// characters.
std::string Fixed(double v, int digits = 1) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// For reading only, as whole percents hide small differences: a share of 0.896 prints as "90 %"
// and still fails a limit of 0.9. Comparisons therefore use the raw share.
std::string Percent(double share) { return Fixed(share * 100.0, 0) + " %"; }

std::string FormNames(const std::vector<PortalFusion>& forms) {
    std::string s;
    for (PortalFusion f : forms) s += (s.empty() ? "" : ", ") + std::string(PortalFusionName(f));
    return s.empty() ? "none" : s;
}

// A line that dies has no sprint to describe, so only the place and cause of its end are given. A
// negative feverAt means there is no fever to mention.
std::string Describe(const Line& l) {
    if (!l.survives) return "health runs out at " + Fixed(l.lostAt) + " units (" + l.lostTo + ")";
    std::string s = std::to_string(l.health) + " health at the sprint, stage " + std::to_string(l.stage.value_or(0));
    if (l.feverAt >= 0) s += ", fever from " + Fixed(l.feverAt) + " units";
    if (!l.zones.empty()) s += ", top-stage zone: " + FormNames(l.zones);
    s += ", " + Fixed(l.seconds) + " s running";
    return s;
}

// Facts that do not apply are left out as keys rather than written as null: lost_at appears only
// for a line that dies, fever_at only from 0 up, stage only when it is set. The zones array is
// present even when empty.
json LineJson(const Line& l) {
    json j = {{"health", l.health}, {"survives", l.survives}, {"seconds", l.seconds}};
    if (!l.survives) j["lost_at"] = {{"distance", l.lostAt}, {"kind", l.lostTo}};
    if (l.feverAt >= 0) j["fever_at"] = l.feverAt;
    if (l.stage) j["stage"] = *l.stage;
    j["zones"] = json::array();
    for (PortalFusion f : l.zones) j["zones"].push_back(PortalFusionName(f));
    return j;
}

// Copies the run as ReadRun and collect left it, with -1 for a sprint health the run's end entry
// did not give. Readers have to treat that as unknown, not as a health.
json RunJson(const LevelCheck::BotRun& a) {
    json j = {{"player", a.player},
              {"seed", a.seed},
              {"outcome", a.outcome},
              {"seconds", a.seconds},
              {"final_health", a.finalHealth},
              {"peak_health", a.peakHealth},
              {"forms", a.forms},
              {"sprint_health", a.sprintHealth},
              {"launch", a.launch},
              {"landed_multiplier", a.multiplier},
              {"flight_distance", a.flight}};
    // Only a losing run has a killer, so the key's presence itself tells that the run died.
    if (a.outcome == "lose")
        j["died"] = {{"distance", a.endDistance},
                     {"lateral", a.endLateral},
                     {"health_before", a.healthBefore},
                     {"object", a.killer},
                     {"at", a.killerName}};
    return j;
}

// What one object is, for a designer: "mine at 30.0 (offset 2.5)", "gate_pair at 46.0 (+12 | x2)".
std::string ObjectName(const LevelFile& level, int index) {
    // KillerAt answers -1 when no object fits the place of death; that case ends here as words, so
    // callers can pass its result on unchecked.
    if (index < 0 || index >= static_cast<int>(level.objects.size())) return "nothing the check can name";
    const LevelFile::Object& o = level.objects[static_cast<size_t>(index)];
    std::string s = o.kind + " at " + Fixed(o.distance);
    if (o.offset != 0.0f) s += " (offset " + Fixed(o.offset) + ")";
    if (o.kind == "gate_pair") {
        const GatePairSettings pair = o.SettingsAs<GatePairSettings>();
        s += " (" + pair.left.written + " | " + pair.right.written + ")";
    } else if (o.kind == "gate") {
        s += " (" + o.SettingsAs<GateSettings>().op.written + ")";
    } else if (o.kind == "building") {
        // Health 0 is a building whose height is rolled when it is built: nothing to show.
        if (const int health = o.SettingsAs<BuildingSettings>().health; health > 0)
            s += " (health " + std::to_string(health) + ")";
    }
    return s;
}

// Builds a run from the report a child game wrote. The facts about one level are spread over
// several lists, so each list gets its own pass, and entries with another level number are
// skipped. A file that is missing, does not parse or has no levels array yields a run with its
// default fields. The player and seed are not read here; collect fills them in.
LevelCheck::BotRun ReadRun(const std::string& reportPath, int number) {
    LevelCheck::BotRun run;
    std::ifstream in(reportPath);
    if (!in) return run;
    // With exceptions turned off, broken JSON gives a discarded value, which then fails the
    // is_object test below.
    json report = json::parse(in, nullptr, false);
    if (!report.is_object() || !report.contains("levels") || !report["levels"].is_array()) return run;
    for (const json& l : report["levels"]) {
        // Level numbers start at 1, so the default of 0 makes an entry without a number match
        // nothing.
        if (!l.is_object() || l.value("number", 0) != number) continue;
        run.outcome = l.value("outcome", std::string("none"));
        run.seconds = l.value("seconds", 0.0);
        run.finalHealth = l.value("final_health", 0);
        break;
    }
    // The timeline is not filtered by level, so the peak covers the whole run.
    if (report.contains("health_timeline") && report["health_timeline"].is_array())
        for (const json& h : report["health_timeline"])
            if (h.is_object()) run.peakHealth = std::max(run.peakHealth, h.value("health", 0));
    // Where the level ended, and its sprint: the level's entry gives the game's own launch and
    // multiplier where it has them, the trace what the bot saw.
    if (report.contains("ends") && report["ends"].is_array())
        for (const json& e : report["ends"]) {
            if (!e.is_object() || e.value("number", 0) != number) continue;
            // A distance of -1 means the report does not say where the run ended. DiedAt and
            // collect test for a negative value before they use the place.
            run.endDistance = e.value("distance", -1.0f);
            run.endLateral = e.value("lateral", 0.0f);
            run.healthBefore = e.value("health_before", 0);
            run.sprintHealth = e.value("sprint_health", -1);
            run.launch = e.value("launch_speed", 0.0);
            run.multiplier = e.value("landed_multiplier", 0.0);
            // Entries have to be pairs of distance and health; others are dropped. The report's
            // order is kept because WhereTheyDisagree takes the last entry that lies at or before
            // a distance.
            if (e.contains("health_by_distance") && e["health_by_distance"].is_array())
                for (const json& h : e["health_by_distance"])
                    if (h.is_array() && h.size() == 2 && h[0].is_number() && h[1].is_number_integer())
                        run.healthByDistance.push_back({h[0].get<float>(), h[1].get<int>()});
            break;
        }
    // This pass has to follow the one over "ends": it overwrites the launch and multiplier set
    // there, and only where the level's entry holds a number.
    for (const json& l : report["levels"])
        if (l.is_object() && l.value("number", 0) == number) {
            if (l.contains("launch_force") && l["launch_force"].is_number())
                run.launch = l["launch_force"].get<double>();
            if (l.contains("landed_multiplier") && l["landed_multiplier"].is_number())
                run.multiplier = l["landed_multiplier"].get<double>();
            if (l.contains("flight_distance") && l["flight_distance"].is_number())
                run.flight = l["flight_distance"].get<double>();
            break;
        }
    // An analytics event whose name starts with "God:" marks a form; substr(4) cuts that prefix,
    // so "God:X" is listed as "X". The forms stay in event order and repeats are kept.
    if (report.contains("events") && report["events"].is_array())
        for (const json& e : report["events"]) {
            if (!e.is_object() || e.value("service", std::string()) != "analytics") continue;
            const std::string name = e.value("name", std::string());
            if (name.rfind("God:", 0) == 0) run.forms.push_back(name.substr(4));
        }
    return run;
}

// The track's shape: length, climb, slopes and its straight end.
void ExamineTrack(const LevelFile& level, LevelCheck::Report& r) {
    // Each step compares a point with the one before it, so a track of fewer than two points
    // passes through without notes. What is found here goes to warnings, which Format prints as
    // notes and AllGood ignores.
    for (size_t i = 1; i < level.points.size(); ++i) {
        const Vec3 a = level.points[i - 1], b = level.points[i];
        float run = Maths::Hypot(b.x - a.x, b.z - a.z);
        // Height change over horizontal distance, in percent: 3 units up over 20 along is 15, more
        // than kSteepestGrade. Two points straight above each other have no horizontal distance
        // and are skipped, which avoids a division by zero.
        if (run > 0.0f) r.steepest = std::max(r.steepest, std::fabs(b.y - a.y) / run * 100.0f);
        // Measured against the first point of the track, not against its lowest.
        r.climb = std::max(r.climb, b.y - level.points[0].y);
        if (b.z <= a.z)
            r.warnings.push_back("points[" + std::to_string(i) + "] does not lie further along +z than the one before");
    }
    if (r.steepest > kSteepestGrade)
        r.warnings.push_back("the track rises or falls " + Fixed(r.steepest, 0) +
                             "% between two points; keep slopes to " + Fixed(kSteepestGrade, 0) + "%");
    if (level.points.size() >= 2) {
        // The comparison is exact, so even a tiny sideways or upward difference between the last
        // two points brings the note.
        const Vec3 a = level.points[level.points.size() - 2], b = level.points.back();
        if (a.x != b.x || a.y != b.y)
            r.warnings.push_back("the last two points differ in x or y; the track should end straight along +z");
    }
}

// What stands on the track: counts, forms, the one sprint trigger; returns where the sprint starts.
float ExamineObjects(const LevelFile& level, LevelCheck::Report& r) {
    // A set lists each form once, however many portals offer it.
    std::set<PortalFusion> forms;
    // -1 stands for "none seen yet". The smallest distance is searched for because nothing here
    // relies on the objects being sorted along the track.
    float sprintAt = -1.0f, firstPortal = -1.0f, firstHuman = -1.0f;
    int sprints = 0;
    for (const LevelFile::Object& o : level.objects) {
        ++r.counts[o.kind];
        if (o.kind == "tackle_start") {
            ++sprints;
            if (sprintAt < 0.0f || o.distance < sprintAt) sprintAt = o.distance;
        } else if (o.kind == "portal") {
            for (PortalFusion f : o.SettingsAs<PortalSettings>().gates) forms.insert(f);
            if (firstPortal < 0.0f || o.distance < firstPortal) firstPortal = o.distance;
        } else if (o.kind == "human") {
            if (firstHuman < 0.0f || o.distance < firstHuman) firstHuman = o.distance;
        } else if (o.kind == "building" && o.SettingsAs<BuildingSettings>().count == 1 && std::fabs(o.offset) < 1.5f) {
            // Only a lone building less than 1.5 units from the middle gets here. An offset of
            // exactly 1.5 passes without a note.
            r.warnings.push_back("the single building at " + Fixed(o.distance) +
                                 " stands near the middle; put it 2 units to one side so the other half is free");
        }
    }
    r.forms.assign(forms.begin(), forms.end());
    // Unlike the notes, a missing or repeated trigger refuses the level: Run then plays no level
    // at all and returns 2.
    if (sprints == 0) {
        r.valid = false;
        r.error = level.file + ": objects: no \"tackle_start\"; the sprint never begins and the level cannot end";
    } else if (sprints > 1) {
        r.valid = false;
        r.error = level.file + ": objects: " + std::to_string(sprints) + " \"tackle_start\" objects; a level has one";
    } else {
        // On a track of 300 units a trigger at 260 leaves 40, which is within the limits; one at
        // 280 leaves 20 and gets a note.
        float room = level.trackLength - sprintAt;
        if (room < kSprintRoomMin || room > kSprintRoomMax)
            r.warnings.push_back("the sprint starts " + Fixed(room) + " units before the end; " +
                                 Fixed(kSprintRoomMin, 0) + " to " + Fixed(kSprintRoomMax, 0) + " gives it room");
    }
    // This also covers a level with humans and no portal at all, where firstPortal is still -1.
    if (firstHuman >= 0.0f && (firstPortal < 0.0f || firstHuman < firstPortal))
        r.warnings.push_back("humans at " + Fixed(firstHuman) +
                             " stand before the first portal, where they show nothing");
    // -1 when there is no trigger, which Examine has to handle; with several it is the nearest
    // one.
    return sprintAt;
}

// One win is enough: a player with runs over several seeds counts as winning even if the others
// were lost. A player without runs has not won.
bool Won(const std::vector<LevelCheck::BotRun>& runs, const std::string& player) {
    for (const LevelCheck::BotRun& a : runs)
        if (a.player == player && a.outcome == "win") return true;
    return false;
}

// Gives the player's first run in the list, or null when there is none. The pointer leads into the
// vector and is no longer valid once the vector grows, so Play uses it only before the second
// collect appends runs.
const LevelCheck::BotRun* RunOf(const std::vector<LevelCheck::BotRun>& runs, const std::string& player) {
    for (const LevelCheck::BotRun& a : runs)
        if (a.player == player) return &a;
    return nullptr;
}

// The decision players that go by position, with what each does, for messages.
const std::vector<std::pair<std::string, std::string>>& PositionPlayers() {
    // The first of each pair has to equal the name Play hands to --player, since Judge finds the
    // runs by it. The second completes the sentence "a player who ...".
    static const std::vector<std::pair<std::string, std::string>> players{
        {"left", "always takes the left gate"},
        {"right", "always takes the right gate"},
        {"nearer", "takes the gate nearer to where it is"},
        {"missed", "takes the gate the straight line from the last gate misses"}};
    return players;
}

// The one place that forms these names, "sprint_10" for 10 taps a second. Play stores runs under
// them, and Judge, Format and ToJson look them up the same way.
std::string SprintPlayer(int rate) { return "sprint_" + std::to_string(rate); }

// A losing run's account: where it died and what of.
std::string DiedAt(const LevelCheck::BotRun& a) {
    // Without a known end there is no place to name, and the caller's message simply ends there.
    if (a.endDistance < 0.0f) return "";
    return "dies at " + Fixed(a.endDistance) + " units, " + Fixed(a.endLateral) + " across, at " + a.killerName +
           " with " + std::to_string(a.healthBefore) + " health";
}

// Where the best line played through the game first differs from the paper walk: the first
// choice after which the game's health is not the paper's.
std::string WhereTheyDisagree(const LevelCheck::Report& r, const LevelCheck::BotRun& run) {
    // Replays r.bestWays on a fresh paper run and compares its health with the game's after each
    // object that counts. The result is one phrase for Judge's message, or an empty string when
    // there is no level or no difference shows up.
    if (!r.level) return "";
    PaperRun paper(RunRules::StartHealth());
    size_t choice = 0;
    std::vector<const LevelFile::Object*> inOrder;
    // Only objects before the sprint matter here, because Judge compares the health with which the
    // sprint is reached.
    const float sprintAt = PaperWalk::SprintAt(*r.level);
    for (const LevelFile::Object& o : r.level->objects)
        if (o.distance < sprintAt) inOrder.push_back(&o);
    // Objects at the same distance keep their order from the file. That order decides which entry
    // of bestWays belongs to which object, so it must not vary.
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const LevelFile::Object* a, const LevelFile::Object* b) { return a->distance < b->distance; });
    // The recorded health is read as steps: with 50 recorded at 10 units and 70 at 30, the health
    // at 20 is 50. Before the first record it is the starting health.
    auto gameHealthAt = [&](float d) {
        int h = RunRules::StartHealth();
        // The loop runs on after a match so that the last fitting entry wins, which needs the
        // records in rising order of distance.
        for (const auto& [at, health] : run.healthByDistance)
            if (at <= d) h = health;
        return h;
    };
    for (const LevelFile::Object* o : inOrder) {
        const LevelObjectKinds::Kind* kind = LevelObjectKinds::Find(o->kind);
        // A kind that is unknown or has nothing to prepare takes no part in the replay, and must
        // not use up an entry of bestWays.
        if (!kind || !kind->prepare) continue;
        LevelObjectEncounter e = kind->prepare(o->settings);
        // An object with neither a choice nor an effect cannot change the health.
        if (e.ways <= 1 && !e.meet) continue;
        // The paper run is moved up to the object first, so that the meeting happens at the right
        // distance.
        paper.RunTo(o->distance);
        int way = 0;
        // bestWays has one entry per real choice, not per object, so the counter moves only when
        // there is more than one way. Should the list run out, the first way is taken.
        if (e.ways > 1) way = choice < r.bestWays.size() ? r.bestWays[choice++] : 0;
        if (e.meet) e.meet(way, paper);
        // A little past the object, once the game has counted it too.
        const int game = gameHealthAt(o->distance + 2.5f);
        // An object at 46.0 is compared at 48.5. The run must have gone beyond that point, or the
        // game had no chance to count the object and a difference would mean nothing.
        if (game != paper.health() && run.endDistance > o->distance + 2.5f)
            return "after the " + o->kind + " at " + Fixed(o->distance) + " the paper walk has " +
                   std::to_string(paper.health()) + " health, the game " + std::to_string(game);
    }
    return "";
}

// Where a run of a level goes: its data folder with a save that has the level next.
bool PrepareRun(const fs::path& dir, int number, std::string& error) {
    // Passing an error code keeps create_directories from throwing; whether the run is ready is
    // decided by writing the save below.
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A player who has come this far: the level is next and the privacy question answered.
    Data data;
    data.privacyPolicyAccepted = true;
    // The save counts levels from zero: to have level 3 next, both fields are 2.
    data.currentLevel = data.allLevels = number - 1;
    data.firstStart = false;
    // The file name is added as plain text, so any separator between folder and name has to be
    // part of the name.
    return SaveFile::Write(dir.string() + Config::Settings::saveDataFileName, data, error);
}
}  // namespace

// Does the part of the check that needs no running game. valid starts out true because
// ExamineObjects may only clear it, and the paper walk is done even for a level refused there, so
// its figures are filled in either way.
LevelCheck::Report LevelCheck::Examine(const LevelFile& level, int number) {
    Report r;
    r.number = number;
    r.file = level.file;
    r.name = level.name;
    r.valid = true;
    r.trackLength = level.trackLength;
    ExamineTrack(level, r);
    const float sprintAt = ExamineObjects(level, r);
    // Without a trigger sprintAt is -1, and the walk goes to the end of the track instead.
    PaperWalk::Result walk =
        PaperWalk::Walk(level, sprintAt >= 0.0f ? sprintAt : level.trackLength, RunRules::StartHealth());
    r.best = walk.best;
    r.worst = walk.worst;
    r.combinations = walk.combinations;
    r.surviving = walk.surviving;
    r.sampled = walk.sampled;
    r.survivalShare = walk.share;
    r.choices = walk.choices;
    r.bestWays = walk.bestWays;
    r.deadly = walk.deadly;
    // The report keeps its own copy of the level, so that Play and Judge can look up objects by
    // index after the caller's LevelFile is gone.
    r.level = std::make_shared<LevelFile>(level);
    return r;
}

// Works back from where a run ended to the object that most likely ended it: among the objects
// whose reach covers the point, the one with the nearest distance. It returns -1 when none does.
// The index counts in the order of level.objects, and Play uses it to erase from the file's own
// array, so both have to be in the same order.
int LevelCheck::KillerAt(const LevelFile& level, float distance, float lateral) {
    int found = -1;
    float nearest = 1e9f;
    for (size_t i = 0; i < level.objects.size(); ++i) {
        const LevelFile::Object& o = level.objects[i];
        const float across = std::fabs(lateral - o.offset);
        // The reach along the track unless a kind sets its own: an object at 30.0 covers 27.5 to
        // 31.5.
        float from = o.distance - 2.5f, to = o.distance + 1.5f;
        bool hits = false;
        // A swaying object may stand anywhere within its swing.
        if (o.kind == "mine") {
            // The swing widens the reach sideways: a mine at offset 2.5 with an amplitude of 1
            // counts for positions between -0.5 and 5.5.
            hits = across < 2.0f + o.SettingsAs<MineSettings>().sway.amplitude;
        } else if (o.kind == "spikes") {
            // Spikes reach on from their distance by their length, so only the far end moves: at
            // 50 with length 8 they cover 47.5 to 59. The position across the track does not
            // matter.
            to = o.distance + o.SettingsAs<SpikeSettings>().length + 1.0f;
            hits = true;
        } else if (o.kind == "building") {
            const BuildingSettings building = o.SettingsAs<BuildingSettings>();
            from = o.distance - 4.0f;
            // Two or more buildings count as blocking the full width; a single one has to be close
            // enough sideways, its swing included.
            hits = building.count >= 2 || across < 3.0f + building.sway.amplitude;
        } else if (o.kind == "water") {
            const WaterSettings water = o.SettingsAs<WaterSettings>();
            const float half = water.length * 0.5f;
            // Water lies centred on its distance: at 100 with length 10 it covers 94 to 106, one
            // unit of margin at each end.
            from = o.distance - half - 1.0f;
            to = o.distance + half + 1.0f;
            hits = across < water.width * 0.5f + 1.0f;
        } else if (o.kind == "gate" || o.kind == "gate_pair") {
            // Gates count wherever the run was across the track, so only the distance decides.
            hits = true;
        }
        // Kinds not named above, such as portals and humans, leave hits false and are not blamed.
        if (!hits || distance < from || distance > to) continue;
        const float miss = std::fabs(distance - o.distance);
        // A death at 31.0 lies in reach of both a mine at 30.0 and a gate at 33.0; the mine misses
        // by 1 and the gate by 2, so the mine is named. On a tie the object earlier in the list
        // stays.
        if (miss < nearest) {
            nearest = miss;
            found = static_cast<int>(i);
        }
    }
    return found;
}

std::vector<LevelCheck::Report> LevelCheck::ExamineFolder(const std::string& folder) {
    // Listed by name only: a directory or symlink loop named LevelN.json is the loader's to refuse.
    std::string listError;
    // The map puts the files in order of their number, which the search for gaps below needs, and
    // holds one path per number.
    std::map<int, fs::path> files;
    for (const auto& [number, path] : LevelLibrary::LevelFiles(folder, listError)) files[number] = path;
    std::vector<Report> reports;
    int expected = 1;
    for (const auto& [number, path] : files) {
        // Each number skipped gets a report of its own: with files 1, 2 and 5, levels 3 and 4 are
        // reported as missing before 5 is examined, and the next number expected is 6.
        for (; expected < number; ++expected) {
            Report gap;
            gap.number = expected;
            gap.file = LevelNames::File(expected);
            gap.error = gap.file + ": missing; the levels after it are never played";
            reports.push_back(gap);
        }
        ++expected;
        // The shared path through ExamineFiles gives shipped and named files the same treatment.
        // One file in means one report out, so front() has something to return.
        std::vector<Report> one = ExamineFiles({path.string()});
        reports.push_back(one.front());
    }
    return reports;
}

// Returns one report per file, in the order given, whether or not the file loads. A file that does
// not load keeps its name, path and error and is not examined.
std::vector<LevelCheck::Report> LevelCheck::ExamineFiles(const std::vector<std::string>& files) {
    std::vector<Report> reports;
    for (size_t i = 0; i < files.size(); ++i) {
        const fs::path path(files[i]);
        const std::string name = path.filename().string();
        const int named = LevelLibrary::NumberOfFileName(name);
        // The number decides which rules of Judge apply. It comes from the file name if that holds
        // one, else from the position: an unnumbered file given third is checked as level 3.
        const int number = named > 0 ? named : static_cast<int>(i) + 1;
        LevelFile level;
        std::string error;
        Report r;
        if (!LevelFile::Load(path.string(), level, error)) {
            r.number = number;
            r.file = name;
            r.error = error;
        } else {
            r = Examine(level, number);
        }
        // Play reads this path again and hands it to the children, so it is made absolute and no
        // longer depends on the working directory.
        r.path = fs::absolute(path).string();
        reports.push_back(r);
    }
    return reports;
}

namespace {
// One child game and what is needed to file its result. report is an index into the list of
// reports, and run holds just the player and seed until collect reads the rest from reportPath.
struct Job {
    size_t report;
    LevelCheck::BotRun run;
    std::vector<std::string> args;
    std::string reportPath;
    ChildProcess child;
};

// Runs the jobs, at most `parallel` at a time; false (with the message) when one cannot start.
bool RunJobs(std::vector<Job>& jobs, int parallel, size_t before, size_t all,
             const std::function<void(size_t, size_t)>& progress, std::string& error) {
    // next is the first job not yet started and done counts those finished; running holds indices
    // into jobs.
    size_t next = 0, done = 0;
    std::vector<size_t> running;
    // At least one job has to be allowed, since with a limit of zero nothing would start and the
    // loop would not end.
    const size_t limit = static_cast<size_t>(std::max(parallel, 1));
    while (done < jobs.size()) {
        while (running.size() < limit && next < jobs.size()) {
            Job& j = jobs[next];
            j.child = ChildProcess::Start(j.args, error);
            // The runs already started are killed and reaped as the jobs go out of scope.
            if (!j.child.running()) return false;
            running.push_back(next++);
        }
        bool reaped = false;
        // One finished child is taken per pass, because erase shifts the list being walked. The
        // outer loop then fills the free place at once.
        for (size_t k = 0; k < running.size(); ++k) {
            ChildProcess::Exit exit;
            // The exit status is not looked at; what a run achieved is read from its report.
            if (jobs[running[k]].child.Poll(exit)) {
                running.erase(running.begin() + static_cast<long>(k));
                ++done;
                reaped = true;
                // before adds the runs of an earlier batch: after 40 of them, a second batch of 6
                // counts from 41 to 46.
                if (progress) progress(before + done, std::max(all, before + jobs.size()));
                break;
            }
        }
        // Sleeping only when no child has ended keeps the polling from using up a core while a
        // free place is still filled without delay.
        if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
}  // namespace

// Plays in two batches. The first runs the players on each valid level; the second replays lost
// tap and hold runs on a copy of the level without the object that killed them. The first has to
// be collected before the second is set up, since that is where the killers come from. seeds must
// not be empty, as its first entry is used for the players that do not go through them all.
bool LevelCheck::Play(const std::string& game, std::vector<Report>& reports,
                      const std::vector<unsigned long long>& seeds, int randomPlayers, const std::string& workDir,
                      int parallel, const std::function<void(size_t, size_t)>& progress, std::string& error) {
    // The baselines' touch scripts, written once and shared by every level.
    const std::vector<BaselinePlayers::Player> players = BaselinePlayers::All(randomPlayers);
    std::vector<std::string> scripts;
    for (const BaselinePlayers::Player& p : players) {
        // The seed in the file name keeps players who share a name, such as the random ones, from
        // overwriting each other's script. A seed of 0 means the player has none.
        fs::path file = fs::path(workDir) / (p.name + (p.seed ? "-" + std::to_string(p.seed) : "") + ".json");
        std::ofstream out(file);
        out << p.script.dump() << "\n";
        if (!out) {
            error = "cannot write " + file.string();
            return false;
        }
        scripts.push_back(file.string());
    }
    // The scripts count frames while the game is given seconds, at 60 frames each: a script of
    // 3600 frames would give "60".
    const std::string scriptSeconds = Fixed(static_cast<double>(BaselinePlayers::kFrames) / 60.0, 0);

    // Prepares one run and appends it to jobs without starting it; how holds the arguments that
    // tell the players apart. The folder name joins level, player and seed, because each run needs
    // a data folder of its own: the save, the report and the folder's lock belong to one game at a
    // time.
    auto add = [&](std::vector<Job>& jobs, size_t i, const std::string& name, unsigned long long seed,
                   const std::string& file, std::vector<std::string> how) -> bool {
        const Report& r = reports[i];
        fs::path dir =
            fs::path(workDir) / (LevelNames::Template(r.number) + "-" + name + "-seed" + std::to_string(seed));
        if (!PrepareRun(dir, r.number, error)) return false;
        Job j;
        j.report = i;
        j.run.player = name;
        j.run.seed = seed;
        j.reportPath = (dir / "report.json").string();
        // The child plays the very file examined here, wherever it lies; the save still
        // gives the level its number, so the game plays it as that level.
        j.args = {game,         "--headless", "--seed", std::to_string(seed), "--data-dir", dir.string(), "--report",
                  j.reportPath, "--level",    file};
        j.args.insert(j.args.end(), how.begin(), how.end());
        jobs.push_back(std::move(j));
        return true;
    };
    // Reads the reports of a finished batch, so it must not be called before RunJobs has returned
    // true. A run without a usable report is still added, with default results, so that it shows
    // up as not finished instead of vanishing.
    auto collect = [&](std::vector<Job>& jobs) {
        for (Job& j : jobs) {
            Report& r = reports[j.report];
            BotRun run = ReadRun(j.reportPath, r.number);
            // The child's report is read without the name the check gave its player, so both
            // values are taken from the job.
            run.player = j.run.player;
            run.seed = j.run.seed;
            // A killer is looked for only after a loss whose place is known.
            if (run.outcome == "lose" && r.level && run.endDistance >= 0.0f) {
                run.killer = KillerAt(*r.level, run.endDistance, run.endLateral);
                run.killerName = ObjectName(*r.level, run.killer);
            }
            (run.player == "autopilot" ? r.autoplay : r.players).push_back(run);
        }
    };

    std::vector<Job> jobs;
    for (size_t i = 0; i < reports.size(); ++i) {
        // A refused level is not played, and its report stays without runs.
        if (!reports[i].valid) continue;
        const std::string& file = reports[i].path;
        for (unsigned long long seed : seeds) {
            if (!add(jobs, i, "autopilot", seed, file, {"--autoplay=1"})) return false;
            if (!add(jobs, i, "best_line", seed, file, {"--autoplay=1", "--player", "best_line"})) return false;
            // These are the autopilot with its tapping held to a fixed rate. They are filed under
            // their own names, so they do not count among the autopilot's runs.
            for (int rate : kSprintRates)
                if (!add(jobs, i, SprintPlayer(rate), seed, file,
                         {"--autoplay=1", "--sprint-taps", std::to_string(rate)}))
                    return false;
        }
        // The decision and baseline players play with the first seed; the random ones differ by their own seed.
        for (const char* who : {"left", "right", "nearer", "missed", "greedy", "one_step"})
            if (!add(jobs, i, who, seeds.front(), file, {"--autoplay=1", "--player", who})) return false;
        for (size_t k = 0; k < players.size(); ++k) {
            // A player with a seed of its own also runs the game with it; the others use the first
            // seed of the check.
            const unsigned long long seed = players[k].seed ? players[k].seed : seeds.front();
            std::string name = players[k].name;
            if (players[k].seed) name += "-" + std::to_string(players[k].seed);
            if (!add(jobs, i, name, seed, file, {"--input", scripts[k], "--seconds", scriptSeconds})) return false;
            // The seed in the name served the folder. The run itself goes under the player's plain
            // name, so that Format can count all seeds of a player together, as in "2/3".
            jobs.back().run.player = players[k].name;
        }
    }
    // The total is this batch alone, as the size of the second is known only once these results
    // are in. It may therefore grow when the second batch starts.
    if (!RunJobs(jobs, parallel, 0, jobs.size(), progress, error)) return false;
    collect(jobs);

    // The tap-only and held-finger players once more, with the object that killed them taken
    // out of the file: the level, not one object, must beat them.
    std::vector<Job> again;
    for (size_t i = 0; i < reports.size(); ++i) {
        Report& r = reports[i];
        if (!r.valid || !r.level) continue;
        // Relies on the first two entries of BaselinePlayers::All being the tap-only and the
        // held-finger player, in either order.
        for (size_t k = 0; k < 2; ++k) {
            const BotRun* run = RunOf(r.players, players[k].name);
            // There is nothing to take out if the player did not lose or no object could be
            // blamed.
            if (!run || run->outcome != "lose" || run->killer < 0) continue;
            // The file is read again as plain JSON, so that all but the one object is carried over
            // as it stands.
            std::ifstream in(r.path);
            json file = json::parse(in, nullptr, false);
            // The index came from the loaded level; it is checked against the file's own array
            // before anything is erased.
            if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array() ||
                run->killer >= static_cast<int>(file["objects"].size()))
                continue;
            file["objects"].erase(static_cast<size_t>(run->killer));
            // Judge and Format look for exactly these names, "tap_without" and "hold_without".
            const std::string name = players[k].name + "_without";
            fs::path dir = fs::path(workDir) / (LevelNames::Template(r.number) + "-" + name + "-file");
            std::error_code ec;
            fs::create_directories(dir, ec);
            const fs::path without = dir / LevelNames::File(r.number);
            std::ofstream out(without);
            out << file.dump(1) << "\n";
            if (!out) {
                error = "cannot write " + without.string();
                return false;
            }
            // The same script and the first seed again, so that the missing object is what differs
            // from the run that was lost.
            if (!add(again, i, name, seeds.front(), without.string(),
                     {"--input", scripts[k], "--seconds", scriptSeconds}))
                return false;
        }
    }
    // The count goes on from the first batch, and the total now covers both.
    if (!RunJobs(again, parallel, jobs.size(), jobs.size() + again.size(), progress, error)) return false;
    collect(again);
    return true;
}

// Reduces the first kOpeningLength units to the kinds and lanes of their objects, in the order
// they are met, for example "mine@L gate_pair@C". Distances and settings are left out on purpose
// of the comparison: levels that differ only in those open alike. Decorations do not count.
std::string LevelCheck::Opening(const LevelFile& level) {
    std::vector<const LevelFile::Object*> first;
    for (const LevelFile::Object& o : level.objects)
        if (o.distance < kOpeningLength && o.kind != "decoration") first.push_back(&o);
    std::stable_sort(first.begin(), first.end(),
                     [](const LevelFile::Object* a, const LevelFile::Object* b) { return a->distance < b->distance; });
    std::string key;
    for (const LevelFile::Object* o : first) {
        // The edges belong to the centre: an offset of exactly kCentreBand on either side is "C".
        const char* lane = o->offset < -kCentreBand ? "L" : o->offset > kCentreBand ? "R" : "C";
        key += (key.empty() ? "" : " ") + o->kind + "@" + lane;
    }
    return key;
}

// Writes the failures of each report anew, so calling it twice does not double them. Rules on
// single levels come first, then the comparison of openings, then rules over ranges of levels.
// Players are looked up by name, and most rules on players pass over one who has no runs, so an
// unplayed level can still be judged on its paper figures.
void LevelCheck::Judge(std::vector<Report>& reports) {
    const Report* before = nullptr;
    for (Report& r : reports) {
        r.failures.clear();
        // A refused level has its error as its only failure. It also cuts the chain of the
        // difficulty curve, so the next level is not compared across it.
        if (!r.valid) {
            r.failures.push_back(r.error);
            before = nullptr;
            continue;
        }
        for (const BotRun& a : r.autoplay) {
            // The length is judged only for a run that was won; the time of a lost or unfinished
            // one says nothing about the level.
            if (a.outcome != "win")
                r.failures.push_back("the autopilot " + std::string(a.outcome == "lose" ? "loses" : "does not finish") +
                                     " it with seed " + std::to_string(a.seed));
            else if (a.seconds < kShortestRun || a.seconds > kLongestRun)
                r.failures.push_back("the autopilot's run with seed " + std::to_string(a.seed) + " lasts " +
                                     Fixed(a.seconds) + " s; a run should last " + Fixed(kShortestRun, 0) + " to " +
                                     Fixed(kLongestRun, 0) + " s");
        }
        for (const BotRun& a : r.players) {
            if (a.player != "best_line") continue;
            if (a.outcome != "win") {
                r.failures.push_back("the best line " + std::string(a.outcome == "lose" ? "loses" : "does not finish") +
                                     " it with seed " + std::to_string(a.seed) +
                                     (a.outcome == "lose" ? ": " + DiedAt(a) : ""));
            } else if (r.best.survives && a.sprintHealth != r.best.health) {
                // Here the game and the paper walk disagree about the same choices, and the first
                // object where they part is added to the message when it can be found. If the
                // paper walk finds no surviving line, there is no health to compare and this
                // branch is not reached.
                const std::string where = WhereTheyDisagree(r, a);
                r.failures.push_back("the best line reaches the sprint with " + std::to_string(a.sprintHealth) +
                                     " health with seed " + std::to_string(a.seed) + ", the paper walk with " +
                                     std::to_string(r.best.health) + (where.empty() ? "" : ": " + where));
            }
        }
        // The first level may be won by tapping, holding or dragging; from the second on, none of
        // them may win.
        if (r.number >= 2) {
            if (Won(r.players, "tap")) r.failures.push_back("a player who only taps to start wins it");
            if (Won(r.players, "hold")) r.failures.push_back("a player who holds a finger still wins it");
            for (const char* side : {"left", "right"})
                if (Won(r.players, std::string("drag_") + side))
                    r.failures.push_back(std::string("a player who drags to the ") + side +
                                         " and holds the finger there wins it");
        }
        if (r.number >= 3) {
            for (const auto& [who, does] : PositionPlayers())
                if (Won(r.players, who))
                    r.failures.push_back("a player who " + does + " and never reads a number wins it");
            for (const char* who : {"tap", "hold"}) {
                const BotRun* first = RunOf(r.players, who);
                // A "_without" run exists only if the same player lost the full level to a known
                // object, so the first run has the killer's name to show.
                if (Won(r.players, std::string(who) + "_without") && first)
                    r.failures.push_back(std::string(who == std::string("tap") ? "the tap-only" : "the held-finger") +
                                         " player wins it once " + first->killerName +
                                         " is taken out; the level, not one object, must beat it");
            }
        }
        // The opposite demand to the later rules: this player has to win the first three levels,
        // may not win all of 7 to 12, and must lose most of those after.
        if (r.number <= 3) {
            const BotRun* one = RunOf(r.players, "one_step");
            if (one && one->outcome != "win")
                r.failures.push_back("the one-step player (most health now, dodging hazards) " +
                                     std::string(one->outcome == "lose" ? "loses" : "does not finish") +
                                     " it; the first three levels need no look ahead" +
                                     (one->outcome == "lose" ? ": it " + DiedAt(*one) : ""));
        }
        // The sprint pays: fast tapping lands farther than none, on average over the seeds: by
        // the flight's length where the run reports give it, else by the platform landed on.
        {
            // Averages one tap rate over its won runs and reports through runs how many counted.
            // Values of 0 are passed over: flights of 80, 0 and 100 average 90 over 2 runs.
            auto reach = [&](int rate, bool byFlight, int& runs) {
                double sum = 0;
                runs = 0;
                for (const BotRun& a : r.players) {
                    if (a.player != SprintPlayer(rate) || a.outcome != "win") continue;
                    const double v = byFlight ? a.flight : a.multiplier;
                    // A run whose enemy came to rest on no platform has no multiplier to compare.
                    if (v <= 0.0) continue;
                    sum += v;
                    ++runs;
                }
                return runs ? sum / runs : 0.0;
            };
            int wins = 0, flown = 0;
            for (const BotRun& a : r.players)
                if ((a.player == SprintPlayer(0) || a.player == SprintPlayer(10)) && a.outcome == "win") {
                    ++wins;
                    if (a.flight > 0.0) ++flown;
                }
            // Flight length is used only if all won runs of both rates have one, since otherwise
            // units would be compared with multipliers. If 9 of 10 have it, all 10 are compared by
            // multiplier.
            const bool byFlight = wins > 0 && flown == wins;
            int noneRuns = 0, fastRuns = 0;
            const double none = reach(0, byFlight, noneRuns), fast = reach(10, byFlight, fastRuns);
            // Both rates need a run that counts, else there is nothing to compare. Equal averages
            // fail too; the small margin keeps rounding from passing for a gain.
            if (noneRuns > 0 && fastRuns > 0 && fast <= none + 1e-9)
                r.failures.push_back(
                    "10 taps a second in the sprint lands " +
                    (byFlight ? Fixed(fast) + " units away on average, no taps " + Fixed(none) + " units"
                              : "on " + Fixed(fast, 2) + "x on average, no taps on " + Fixed(none, 2) + "x") +
                    "; tapping must land farther");
        }
        if (r.number == 1 && r.survivalShare < kFirstLevelShare)
            r.failures.push_back("only " + Percent(r.survivalShare) +
                                 " of the ways through survive; the first level should forgive almost every choice (" +
                                 Percent(kFirstLevelShare) + " or more)");
        if (r.number == 12 && r.survivalShare > kTwelfthLevelShare)
            r.failures.push_back(Percent(r.survivalShare) +
                                 " of the ways through survive; on the twelfth level at most " +
                                 Percent(kTwelfthLevelShare));
        // Past the twelfth the curve goes on in a band, where a player who looks ahead wins and
        // most others do not; the thirteenth starts the band afresh.
        if (r.number > 12 && (r.survivalShare < kBandLow - 1e-9 || r.survivalShare > kBandHigh + 1e-9))
            r.failures.push_back(Percent(r.survivalShare) + " of the ways through survive; past the twelfth level " +
                                 Percent(kBandLow) + " to " + Percent(kBandHigh));
        // Compared only with the level directly before, because named files may leave numbers out.
        // After a level with 31 %, a share of 40 % is within the 10 points and 45 % is not.
        if (before && before->number == r.number - 1 && r.number != 13 &&
            r.survivalShare > before->survivalShare + kEasierAtMost + 1e-9)
            r.failures.push_back(Percent(r.survivalShare) + " of the ways through survive against " +
                                 Percent(before->survivalShare) + " on level " + std::to_string(before->number) +
                                 "; a level may be at most " + Fixed(kEasierAtMost * 100, 0) +
                                 " points easier than the one before");
        // The pointer stays valid because the list of reports does not change its size here.
        before = &r;
    }

    // No two levels of the set open the same way: the same hazards on the same lanes in the
    // first units beat the same players the same way, however their numbers differ.
    for (size_t k = 0; k < reports.size(); ++k) {
        if (!reports[k].valid || !reports[k].level) continue;
        const std::string key = Opening(*reports[k].level);
        // Each level is compared with those before it in the list, so of two that open alike the
        // later one fails, and once only.
        for (size_t j = 0; j < k; ++j)
            if (reports[j].valid && reports[j].level && Opening(*reports[j].level) == key) {
                reports[k].failures.push_back("it opens like level " + std::to_string(reports[j].number) + " (" + key +
                                              " in the first " + Fixed(kOpeningLength, 0) +
                                              " units); no two levels may share their opening");
                break;
            }
    }

    // Rules over the set: they need every level of the range checked and played.
    auto range = [&](int from, int to, std::vector<Report*>& out) {
        // Collects the played levels from one number to another and tells whether the range is
        // complete: 5 to 12 needs 8. It compares counts, so it takes the numbers in the list to be
        // distinct. The greedy player's run serves as the sign that a level was played.
        out.clear();
        for (Report& r : reports)
            if (r.number >= from && r.number <= to && r.valid && RunOf(r.players, "greedy")) out.push_back(&r);
        return static_cast<int>(out.size()) == to - from + 1;
    };
    std::vector<Report*> levels;
    if (range(5, 12, levels)) {
        int wins = 0;
        for (Report* r : levels) wins += Won(r->players, "greedy") ? 1 : 0;
        // Exactly half is still allowed: of 8 levels, 4 wins pass and 5 fail. The failure goes to
        // the levels that were won, as those are the ones to change.
        if (wins * 2 > static_cast<int>(levels.size()))
            for (Report* r : levels)
                if (Won(r->players, "greedy"))
                    r->failures.push_back("the greedy player (the bigger number, whatever the operation) wins " +
                                          std::to_string(wins) +
                                          " of levels 5 to 12, this one among them; at most half");
    }
    // Past the twelfth, the one-step player loses more than half of the levels.
    int last = 0;
    // The rule runs up to the highest number present. One level missing or unplayed after the
    // twelfth makes the range incomplete and leaves the rule out.
    for (const Report& r : reports) last = std::max(last, r.number);
    if (last > 12 && range(13, last, levels)) {
        int wins = 0;
        for (Report* r : levels) wins += Won(r->players, "one_step") ? 1 : 0;
        // Stricter than the greedy rule, as half is already too much: 2 wins in levels 13 to 16
        // fail.
        if (wins * 2 >= static_cast<int>(levels.size()))
            for (Report* r : levels)
                if (Won(r->players, "one_step"))
                    r->failures.push_back("the one-step player wins " + std::to_string(wins) + " of levels 13 to " +
                                          std::to_string(last) + ", this one among them; it must lose more than half");
    }
    if (range(7, 12, levels)) {
        bool all = true;
        for (Report* r : levels) all = all && Won(r->players, "one_step");
        // One level not won among the six is enough to pass. If all are won no single level is to
        // blame, so each gets the failure.
        if (all)
            for (Report* r : levels)
                r->failures.push_back(
                    "the one-step player wins every level from 7 to 12; from level 7 on some "
                    "choices must need a look ahead");
    }
}

// Writes the report for people: a block per level, a table to compare levels by, and a closing
// count. It judges nothing itself, so the FAILS lines appear only after Judge has run.
std::string LevelCheck::Format(const std::vector<Report>& reports) {
    std::ostringstream out;
    int valid = 0, runs = 0, wins = 0, failing = 0;
    for (const Report& r : reports) {
        out << r.file;
        if (!r.name.empty()) out << "  \"" << r.name << "\"";
        out << "\n";
        // A refused level shows its error alone and is left out of the count of failing levels at
        // the end.
        if (!r.valid) {
            out << "  REFUSED: " << r.error << "\n\n";
            continue;
        }
        ++valid;
        out << "  track " << Fixed(r.trackLength) << " units, climbs to " << Fixed(r.climb) << " (steepest "
            << Fixed(r.steepest, 0) << "%)\n  objects:";
        for (const auto& [kind, n] : r.counts) out << " " << kind << " " << n;
        out << "\n  portal forms: " << FormNames(r.forms) << "\n";
        out << "  survival: " << r.surviving << " of " << r.combinations << " ways (" << Percent(r.survivalShare)
            << (r.sampled ? ", sampled" : "") << ")\n";
        out << "  best way:  " << Describe(r.best) << "\n";
        out << "  worst way: " << Describe(r.worst) << "\n";
        if (!r.bestWays.empty()) {
            out << "  best line:";
            // bestWays and choices run side by side, and the number in bestWays picks the name of
            // the way. The loop stops at the shorter list.
            for (size_t k = 0; k < r.bestWays.size() && k < r.choices.size(); ++k)
                out << (k ? ", " : " ") << r.choices[k].ways[static_cast<size_t>(r.bestWays[k])] << " at "
                    << Fixed(r.choices[k].distance, 0);
            out << "\n";
        }
        // Which choices doom the combinations that die, so a designer sees which pair to retune.
        for (size_t k = 0; k < r.deadly.size() && k < 6; ++k) {
            const PaperWalk::Deadly& d = r.deadly[k];
            const PaperWalk::Choice& c = r.choices[d.choice];
            out << "  deadly: " << c.ways[static_cast<size_t>(d.way)] << " at the " << c.kind << " at "
                << Fixed(c.distance) << ", first deadly choice of " << d.combinations << " dying ways\n";
        }
        for (const std::string& w : r.warnings) out << "  note: " << w << "\n";
        for (const std::vector<BotRun>* list : {&r.autoplay, &r.players})
            for (const BotRun& a : *list) {
                // Only the autopilot's runs go into the closing count; the other players are often
                // meant to lose.
                if (list == &r.autoplay) {
                    ++runs;
                    if (a.outcome == "win") ++wins;
                }
                out << "  " << a.player << ", seed " << a.seed << ": " << a.outcome;
                if (a.outcome != "none") out << " in " << Fixed(a.seconds) << " s with " << a.finalHealth << " health";
                out << " (peak " << a.peakHealth;
                for (size_t k = 0; k < a.forms.size(); ++k) out << (k ? ", " : "; through ") << a.forms[k];
                out << ")";
                if (a.sprintHealth >= 0) out << ", sprint with " << a.sprintHealth;
                if (a.multiplier > 0)
                    out << ", launch " << Fixed(a.launch) << ", lands on " << Fixed(a.multiplier) << "x";
                if (a.outcome == "lose") out << "; " << DiedAt(a);
                out << "\n";
            }
        for (const std::string& f : r.failures) out << "  FAILS: " << f << "\n";
        if (!r.failures.empty()) ++failing;
        out << "\n";
    }

    // The table a designer compares levels by.
    bool played = false;
    // Without a single run the player columns are dropped from the header and the rows alike. Both
    // have to stay in step with the format strings below.
    for (const Report& r : reports) played = played || !r.players.empty() || !r.autoplay.empty();
    if (valid > 0) {
        out << "level  survive   best  worst";
        if (played)
            out << "  auto s     line  left  right near  miss  greedy 1step  tap   hold  drag<  drag>  random  "
                   "tap-  hold-  x@0   x@3   x@10";
        out << "\n";
        for (const Report& r : reports) {
            if (!r.valid) continue;
            // Remembers where the row begins, so that it can be taken out again and trimmed once
            // complete.
            const size_t rowStart = out.str().size();
            char line[320];
            std::snprintf(line, sizeof line, "%5d  %6s  %5d  %5s", r.number, Percent(r.survivalShare).c_str(),
                          r.best.health, r.worst.survives ? std::to_string(r.worst.health).c_str() : "lost");
            out << line;
            if (played) {
                // Shows the player's first run, or "-" if there is none, as for "tap_without" when
                // the full level was not lost.
                auto outcome = [&](const std::string& player) {
                    const BotRun* a = RunOf(r.players, player);
                    return a ? a->outcome : std::string("-");
                };
                // Wins of all the runs of a player, as "3/5".
                auto wins = [&](const std::string& player) {
                    int w = 0, n = 0;
                    for (const BotRun& a : r.players)
                        if (a.player == player) {
                            ++n;
                            if (a.outcome == "win") ++w;
                        }
                    return std::to_string(w) + "/" + std::to_string(n);
                };
                // The average multiplier over won runs that landed on a platform, or "-" without
                // one.
                auto landed = [&](int rate) {
                    double sum = 0;
                    int n = 0;
                    for (const BotRun& a : r.players)
                        if (a.player == SprintPlayer(rate) && a.outcome == "win" && a.multiplier > 0.0)
                            sum += a.multiplier, ++n;
                    return n ? Fixed(sum / n) : std::string("-");
                };
                // The shortest and longest autopilot run, such as "41-44". The starting values are
                // replaced by the first run.
                double lo = 1e9, hi = 0;
                for (const BotRun& a : r.autoplay) {
                    lo = std::min(lo, a.seconds);
                    hi = std::max(hi, a.seconds);
                }
                const std::string seconds = r.autoplay.empty() ? "-" : Fixed(lo, 0) + "-" + Fixed(hi, 0);
                std::snprintf(
                    line, sizeof line,
                    "  %-9s  %-3s   %-4s  %-4s  %-4s  %-4s  %-4s   %-4s   %-4s  %-4s  %-5s  %-5s  %-6s  %-4s  "
                    " %-4s   %-4s  %-4s  %-4s",
                    seconds.c_str(), wins("best_line").c_str(), outcome("left").c_str(), outcome("right").c_str(),
                    outcome("nearer").c_str(), outcome("missed").c_str(), outcome("greedy").c_str(),
                    outcome("one_step").c_str(), outcome("tap").c_str(), outcome("hold").c_str(),
                    outcome("drag_left").c_str(), outcome("drag_right").c_str(), wins("random").c_str(),
                    outcome("tap_without").c_str(), outcome("hold_without").c_str(), landed(0).c_str(),
                    landed(3).c_str(), landed(10).c_str());
                out << line;
            }
            // The padding of the last columns would leave spaces at the end of the line, so the
            // row is cut from the stream, trimmed and written again.
            std::string row = out.str().substr(rowStart);
            out.str(out.str().substr(0, rowStart));
            // Setting the text puts the write position back to the start; without this seek the
            // row would overwrite the beginning of the report.
            out.seekp(0, std::ios_base::end);
            while (!row.empty() && row.back() == ' ') row.pop_back();
            out << row << (r.failures.empty() ? "" : "  FAILS") << "\n";
        }
        out << "\n";
    }
    out << valid << " of " << reports.size() << " levels valid";
    if (runs > 0) out << "; the autopilot won " << wins << " of " << runs << " runs";
    if (failing > 0) out << "; " << failing << (failing == 1 ? " level fails" : " levels fail") << " the check";
    out << "\n";
    return out.str();
}

// The same facts as Format, for programs. A refused level ends after its error, so a reader has to
// look at "valid" before using the other keys.
json LevelCheck::ToJson(const std::vector<Report>& reports) {
    json levels = json::array();
    for (const Report& r : reports) {
        json j = {{"number", r.number}, {"file", r.file}, {"valid", r.valid}, {"failures", r.failures}};
        if (!r.path.empty()) j["path"] = r.path;
        if (!r.valid) {
            j["error"] = r.error;
            levels.push_back(j);
            continue;
        }
        j["name"] = r.name;
        j["track_length"] = r.trackLength;
        j["climb"] = r.climb;
        j["steepest_percent"] = r.steepest;
        j["counts"] = r.counts;
        j["forms"] = json::array();
        for (PortalFusion f : r.forms) j["forms"].push_back(PortalFusionName(f));
        j["survival"] = {{"share", r.survivalShare},
                         {"combinations", r.combinations},
                         {"surviving", r.surviving},
                         {"sampled", r.sampled},
                         {"start_health", RunRules::StartHealth()}};
        j["best"] = LineJson(r.best);
        j["best"]["ways"] = json::array();
        // Both lists are walked together up to the shorter one, and the way is written by name so
        // that the numbers inside the walk stay private to it.
        for (size_t k = 0; k < r.bestWays.size() && k < r.choices.size(); ++k)
            j["best"]["ways"].push_back({{"distance", r.choices[k].distance},
                                         {"kind", r.choices[k].kind},
                                         {"way", r.choices[k].ways[static_cast<size_t>(r.bestWays[k])]}});
        j["deadly"] = json::array();
        for (const PaperWalk::Deadly& d : r.deadly)
            j["deadly"].push_back({{"distance", r.choices[d.choice].distance},
                                   {"kind", r.choices[d.choice].kind},
                                   {"way", r.choices[d.choice].ways[static_cast<size_t>(d.way)]},
                                   {"combinations", d.combinations}});
        j["worst"] = LineJson(r.worst);
        j["warnings"] = r.warnings;
        j["autopilot"] = json::array();
        for (const BotRun& a : r.autoplay) j["autopilot"].push_back(RunJson(a));
        j["players"] = json::array();
        for (const BotRun& a : r.players) j["players"].push_back(RunJson(a));
        // The sprint per level: the launch and the landed multiplier at each tap rate, over the seeds.
        j["sprint"] = json::object();
        // Averages over the won runs that landed on a platform, under keys such as "10_taps". With
        // no such run the values are 0 and "runs" is 0 as well, which tells a reader to disregard
        // them.
        for (int rate : kSprintRates) {
            double launch = 0, landed = 0;
            double flight = 0;
            int n = 0;
            for (const BotRun& a : r.players)
                if (a.player == SprintPlayer(rate) && a.outcome == "win" && a.multiplier > 0.0)
                    launch += a.launch, landed += a.multiplier, flight += a.flight, ++n;
            j["sprint"][std::to_string(rate) + "_taps"] = {{"runs", n},
                                                           {"launch", n ? launch / n : 0.0},
                                                           {"landed_multiplier", n ? landed / n : 0.0},
                                                           {"flight_distance", n ? flight / n : 0.0}};
        }
        levels.push_back(j);
    }
    return {{"levels", levels}, {"all_good", AllGood(reports)}};
}

// Needs Judge to have run, since it only looks at the failures recorded. No reports at all is not
// good. A level that was not played has no autopilot runs to fail on and is measured by its
// validity and failures.
bool LevelCheck::AllGood(const std::vector<Report>& reports) {
    if (reports.empty()) return false;
    for (const Report& r : reports) {
        if (!r.valid || !r.failures.empty()) return false;
        for (const BotRun& a : r.autoplay)
            if (a.outcome != "win") return false;
    }
    return true;
}

// Returns 0 when all levels are good, 1 when a level fails the check, and 2 when a file is refused
// or missing or the check itself cannot be carried out.
int LevelCheck::Run(const Options& o) {
    // Every object kind must be known before a file's settings can be checked.
    RegisterContent(ContentOptions{});
    // The files named on the command line, wherever they lie, or else the shipped set.
    const bool named = !o.checkLevelFiles.empty();
    std::vector<Report> reports =
        named ? ExamineFiles(o.checkLevelFiles) : ExamineFolder(LevelLibrary::DefaultFolder());
    // Only the folder can come up empty, since each named file yields a report even if it does not
    // load.
    if (reports.empty()) {
        std::fprintf(stderr, "valtoris: no level file in %s\n", LevelLibrary::DefaultFolder().c_str());
        return 2;
    }

    std::vector<unsigned long long> seeds;
    // A seed on the command line replaces the five default ones, so each seeded player then plays
    // once.
    if (o.seed)
        seeds.push_back(*o.seed);
    else
        for (unsigned long long s = 1; s <= 5; ++s) seeds.push_back(s);

    std::error_code ec;
    // The children have to be this same program, so its path is taken from the running process and
    // not from argv, which may be relative or found through the search path.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "valtoris: cannot find the game's own program to play the levels\n");
        return 2;
    }
    // The runs go to a scratch folder, or are kept under --data-dir for a closer look (each
    // with its save, its event log and its run report).
    std::string work;
    // Runs left from an earlier check are removed first, so that none of their reports can be read
    // as a result of this one.
    if (!o.dataDir.empty()) {
        work = (fs::path(o.dataDir) / "check-levels").string();
        fs::remove_all(work, ec);
        fs::create_directories(work, ec);
        if (ec) {
            std::fprintf(stderr, "valtoris: the folder %s cannot be created\n", work.c_str());
            return 2;
        }
    } else {
        std::string pattern = (fs::temp_directory_path() / "valtoris-check-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a buffer it may change, ended
        // by a zero.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) {
            std::fprintf(stderr, "valtoris: cannot make a folder for the runs in %s\n",
                         fs::temp_directory_path().string().c_str());
            return 2;
        }
        work = buf.data();
    }
    // Each run is a process of its own (the game keeps process-wide state), one per core.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The progress line rewrites itself with a carriage return, which is of use only on a
    // terminal; in a file it would pile up.
    const bool terminal = isatty(STDERR_FILENO);
    auto progress = [terminal](size_t done, size_t all) {
        if (!terminal) return;
        std::fprintf(stderr, "\rvaltoris: playing the levels: %zu of %zu runs%s", done, all, done == all ? "\n" : "");
        std::fflush(stderr);
    };
    std::string error;
    // A refused file is the first thing to fix: the check names it at once and plays nothing.
    bool refused = false;
    for (const Report& r : reports) refused = refused || !r.valid;
    // Once a file is refused, Play is not called and played still becomes true, so the reports are
    // judged and printed as usual.
    bool played = refused || Play(self.string(), reports, seeds, 3, work, cores, progress, error);
    // The scratch folder goes even when Play failed, before the error is reported. A folder under
    // --data-dir stays.
    if (o.dataDir.empty()) fs::remove_all(work, ec);
    if (!played) {
        std::fprintf(stderr, "valtoris: %s\n", error.c_str());
        return 2;
    }
    // Also needed when nothing was played: it turns the errors of refused files into failures and
    // applies the paper rules to the others.
    Judge(reports);

    std::printf("%s", Format(reports).c_str());
    if (!o.reportFile.empty()) {
        std::ofstream out(o.reportFile);
        // Names in a level file may hold bytes that are not valid UTF-8. They are replaced here,
        // because dump would otherwise throw on them.
        out << ToJson(reports).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        if (!out) {
            std::fprintf(stderr, "valtoris: cannot write %s\n", o.reportFile.c_str());
            return 2;
        }
    }
    // The failures go to standard error as well, one line each, so they are still seen when the
    // report on standard output is redirected.
    if (!AllGood(reports))
        for (const Report& r : reports)
            for (const std::string& f : r.failures)
                std::fprintf(stderr, "valtoris: level %d (%s) fails the check: %s\n", r.number, r.file.c_str(),
                             f.c_str());
    // A refused or missing file is bad data (2); a level that plays but fails the check is a result (1).
    for (const Report& r : reports)
        if (!r.valid) return 2;
    // Only valid levels are left at this point, so what remains is whether they all passed.
    return AllGood(reports) ? 0 : 1;
}
