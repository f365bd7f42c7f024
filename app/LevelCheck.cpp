#include "LevelCheck.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "content/GameContent.h"
#include "content/gameplay/LevelLibrary.h"
#include "content/track/TrackKinds.h"
#include "game/gameplay/DebugScript.h"
#include "game/gameplay/Settings.h"
#include "game/shell/Config.h"
#include "game/shell/Data.h"
#include "game/shell/SaveFile.h"
#include "game/track/MulScript.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;
using Line = LevelCheck::Line;

// The game's numbers the paper run follows (the character, the contacts and the track objects
// use the same ones).
constexpr int kTallestRandomBuilding = 59;
constexpr float kFeverSeconds = 5.0f;
constexpr float kSpikeInterval = 0.375f;
constexpr float kFrame = 1.0f / 60.0f;
// The sprint trigger should stand this far before the end, so the sprint has room to build.
constexpr float kSprintRoomMin = 35.0f, kSprintRoomMax = 50.0f;
// Steeper than this and the character visibly floats over or sinks into the road.
constexpr float kSteepestGrade = 12.0f;

std::string Fixed(double v, int digits = 1) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

std::optional<PortalFusion> FusionNamed(const std::string& name) {
    for (int k = 0; k < kPortalFusionCount; ++k)
        if (name == PortalFusionName(static_cast<PortalFusion>(k))) return static_cast<PortalFusion>(k);
    return std::nullopt;
}

std::vector<PortalFusion> PortalGates(const json& settings) {
    std::vector<PortalFusion> gates;
    if (!settings.contains("gates")) return {PortalFusion::Fire, PortalFusion::Water};
    for (const json& g : settings.at("gates"))
        if (g.is_string())
            if (auto f = FusionNamed(g.get<std::string>())) gates.push_back(*f);
    return gates;
}

// The health a gate leaves, or h when the label does not parse (the parser refused it then).
int32_t ThroughGate(const json& settings, const char* field, const char* fallback, int32_t h) {
    std::string label = settings.contains(field) && settings.at(field).is_string()
                            ? settings.at(field).get<std::string>()
                            : std::string(fallback);
    MulScript::Type type;
    int value = 0;
    if (!TrackKinds::ParseGate(label, type, value).empty()) return h;
    int32_t delta = 0, shown = 0;
    bool plus = false;
    if (!MulScript::Apply(type, value, h, delta, plus, shown)) return h;
    int64_t sum = static_cast<int64_t>(h) + delta;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int IntSetting(const json& settings, const char* field, int fallback) {
    if (!settings.contains(field) || !settings.at(field).is_number()) return fallback;
    return static_cast<int>(settings.at(field).get<double>());
}

float NumberSetting(const json& settings, const char* field, float fallback) {
    if (!settings.contains(field) || !settings.at(field).is_number()) return fallback;
    return settings.at(field).get<float>();
}

// One paper run: the character's health, stage and fever as it goes along the track.
class Walk {
public:
    explicit Walk(bool best) : best_(best) {
        // The character starts in the human form with the starting health (the tuning default).
        Change(DebugScript::start, "start");
    }

    bool alive() const { return line_.survives; }

    void RunTo(float distance) {
        if (distance <= at_) return;
        time_ += (distance - at_) / Speed(false);
        at_ = distance;
        EndFeverIfOver();
    }

    void Meet(const LevelFile::Object& o) {
        const json& s = o.settings;
        const std::string& kind = o.kind;
        if (kind == "gate_pair") {
            int32_t left = ThroughGate(s, "left", "+10", health_), right = ThroughGate(s, "right", "x2", health_);
            int32_t pick = best_ ? std::max(left, right) : std::min(left, right);
            Change(static_cast<int64_t>(pick) - health_, "gate_pair");
        } else if (kind == "gate") {
            int32_t after = ThroughGate(s, "op", "+10", health_);
            if (best_ ? after > health_ : after < health_) Change(static_cast<int64_t>(after) - health_, "gate");
        } else if (kind == "portal") {
            Portal(PortalGates(s));
        } else if (kind == "human") {
            for (int i = IntSetting(s, "count", 1); i > 0 && alive(); --i) Change(1, "human");
        } else if (kind == "building") {
            // A single building leaves half the road free; a pair fills it and one of the two
            // has to come down.
            if (IntSetting(s, "count", 1) >= 2) Building(IntSetting(s, "health", 0));
        } else if (kind == "spikes") {
            Spikes(NumberSetting(s, "length", 3.0f));
        }
        // Mines stand beside the line; magnets, pickups and scenery change no number.
    }

    Line Finish() {
        if (line_.survives) {
            line_.health = health_;
            line_.stage = stage_;
        }
        line_.seconds = time_;
        std::sort(line_.zones.begin(), line_.zones.end());
        line_.zones.erase(std::unique(line_.zones.begin(), line_.zones.end()), line_.zones.end());
        return line_;
    }

private:
    float Speed(bool inSpikes) const {
        float base = inSpikes ? Settings::moveSpeed / 1.5f : Settings::moveSpeed;
        return std::max(static_cast<float>(health_) / 18.0f + base * DebugScript::speed, 0.5f);
    }

    void EndFeverIfOver() {
        if (fever_ && time_ >= feverEnds_) fever_ = false;
    }

    void Change(int64_t delta, const char* cause) {
        if (!alive()) return;
        int64_t sum = static_cast<int64_t>(health_) + delta;
        health_ = static_cast<int32_t>(
            std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        CheckStage();
        if (!fever_ && !feverOnce_ && health_ >= 100) {
            fever_ = feverOnce_ = true;
            feverEnds_ = time_ + kFeverSeconds;
            line_.feverAt = at_;
        }
        if (health_ <= 0) {
            line_.survives = false;
            line_.health = health_;
            line_.lostAt = at_;
            line_.lostTo = cause;
        }
    }

    // The stage rule every health change runs: a new top stage turns the world into the
    // element's zone; the same stage changes nothing.
    void CheckStage() {
        std::optional<int> s;
        if (health_ >= 0 && health_ < DebugScript::mid)
            s = 0;
        else if (health_ >= DebugScript::mid && health_ < DebugScript::final)
            s = 1;
        else if (health_ >= DebugScript::final)
            s = 2;
        if (!s || s == stage_) return;
        if (*s == 2)
            for (PortalFusion f : forms_)
                if (f != PortalFusion::Human) line_.zones.push_back(f);
        stage_ = s;
    }

    void Portal(const std::vector<PortalFusion>& gates) {
        if (gates.empty()) return;
        std::vector<PortalFusion> elements;
        bool human = false;
        for (PortalFusion f : gates) {
            if (f == PortalFusion::Human)
                human = true;
            else
                elements.push_back(f);
        }
        // The Human gate sets health to exactly 5; an element gate keeps it.
        const int32_t humanHealth = 5;
        bool takeHuman;
        if (elements.empty())
            takeHuman = true;
        else if (!human)
            takeHuman = false;
        else
            takeHuman = best_ ? humanHealth > health_ : humanHealth <= health_;
        // Passing a gate picks the form's stage by 25 health per stage, without a zone change.
        stage_.reset();
        if (takeHuman) {
            forms_ = {PortalFusion::Human};
            Change(static_cast<int64_t>(humanHealth) - health_, "portal");
        } else {
            forms_ = elements;
            stage_ = health_ >= 50 ? 2 : health_ >= 25 ? 1 : 0;
        }
    }

    void Building(int height) {
        int left = height > 0 ? height : kTallestRandomBuilding;
        // In fever the whole group bursts on touch.
        if (fever_) return;
        // Blows come faster the longer the character stands there; each is whole frames apart.
        float standing = 0.0f;
        while (left > 0 && alive()) {
            float interval = std::clamp(0.08f - standing / 15.0f, 0.02f, 0.08f);
            float wait = std::ceil(interval / kFrame - 1e-4f) * kFrame;
            standing += wait;
            time_ += wait;
            Change(-1, "building");
            --left;
        }
        EndFeverIfOver();
    }

    void Spikes(float length) {
        // One point on entering, one more for each interval spent inside, at the slowed speed.
        Change(-1, "spikes");
        float inside = (length + 1.0f) / Speed(true);
        for (float t = kSpikeInterval; t < inside && alive(); t += kSpikeInterval) Change(-1, "spikes");
        time_ += inside;
        at_ += length;
        EndFeverIfOver();
    }

    bool best_;
    int32_t health_ = 0;
    std::optional<int> stage_;
    std::vector<PortalFusion> forms_{PortalFusion::Human};
    bool fever_ = false, feverOnce_ = false;
    float feverEnds_ = 0.0f;
    float at_ = 0.0f, time_ = 0.0f;
    Line line_;
};

Line WalkLevel(const std::vector<const LevelFile::Object*>& inOrder, float sprintAt, bool best) {
    Walk walk(best);
    for (const LevelFile::Object* o : inOrder) {
        if (o->distance >= sprintAt || !walk.alive()) break;
        walk.RunTo(o->distance);
        walk.Meet(*o);
    }
    if (walk.alive()) walk.RunTo(sprintAt);
    return walk.Finish();
}

std::string FormNames(const std::vector<PortalFusion>& forms) {
    std::string s;
    for (PortalFusion f : forms) s += (s.empty() ? "" : ", ") + std::string(PortalFusionName(f));
    return s.empty() ? "none" : s;
}

std::string Describe(const Line& l) {
    if (!l.survives) return "health runs out at " + Fixed(l.lostAt) + " units (" + l.lostTo + ")";
    std::string s = std::to_string(l.health) + " health at the sprint, stage " + std::to_string(l.stage.value_or(0));
    if (l.feverAt >= 0) s += ", fever from " + Fixed(l.feverAt) + " units";
    if (!l.zones.empty()) s += ", top-stage zone: " + FormNames(l.zones);
    s += ", " + Fixed(l.seconds) + " s running";
    return s;
}

json LineJson(const Line& l) {
    json j = {{"health", l.health}, {"survives", l.survives}, {"seconds", l.seconds}};
    if (!l.survives) j["lost_at"] = {{"distance", l.lostAt}, {"kind", l.lostTo}};
    if (l.feverAt >= 0) j["fever_at"] = l.feverAt;
    if (l.stage) j["stage"] = *l.stage;
    j["zones"] = json::array();
    for (PortalFusion f : l.zones) j["zones"].push_back(PortalFusionName(f));
    return j;
}

// Starts the game binary with fixed arguments (no shell in between), its output discarded.
pid_t Spawn(const std::vector<std::string>& args, std::string& error) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot start " + args[0] + " (" + std::strerror(rc) + ")";
        return -1;
    }
    return pid;
}

LevelCheck::BotRun ReadRun(const std::string& reportPath, int number, unsigned long long seed) {
    LevelCheck::BotRun run;
    run.seed = seed;
    std::ifstream in(reportPath);
    if (!in) return run;
    json report = json::parse(in, nullptr, false);
    if (!report.is_object() || !report.contains("levels") || !report["levels"].is_array()) return run;
    for (const json& l : report["levels"]) {
        if (!l.is_object() || l.value("number", 0) != number) continue;
        run.outcome = l.value("outcome", std::string("none"));
        run.seconds = l.value("seconds", 0.0);
        run.finalHealth = l.value("final_health", 0);
        break;
    }
    if (report.contains("health_timeline") && report["health_timeline"].is_array())
        for (const json& h : report["health_timeline"])
            if (h.is_object()) run.peakHealth = std::max(run.peakHealth, h.value("health", 0));
    if (report.contains("events") && report["events"].is_array())
        for (const json& e : report["events"]) {
            if (!e.is_object() || e.value("service", std::string()) != "analytics") continue;
            const std::string name = e.value("name", std::string());
            if (name.rfind("God:", 0) == 0) run.forms.push_back(name.substr(4));
        }
    return run;
}
}  // namespace

LevelCheck::Report LevelCheck::Examine(const LevelFile& level, int number) {
    Report r;
    r.number = number;
    r.file = level.file;
    r.name = level.name;
    r.valid = true;
    r.trackLength = level.trackLength;

    for (size_t i = 1; i < level.points.size(); ++i) {
        const Vec3 a = level.points[i - 1], b = level.points[i];
        float run = std::hypot(b.x - a.x, b.z - a.z);
        if (run > 0.0f) r.steepest = std::max(r.steepest, std::fabs(b.y - a.y) / run * 100.0f);
        r.climb = std::max(r.climb, b.y - level.points[0].y);
        if (b.z <= a.z)
            r.warnings.push_back("points[" + std::to_string(i) + "] does not lie further along +z than the one before");
    }
    if (r.steepest > kSteepestGrade)
        r.warnings.push_back("the track rises or falls " + Fixed(r.steepest, 0) +
                             "% between two points; keep slopes to " + Fixed(kSteepestGrade, 0) + "%");
    if (level.points.size() >= 2) {
        const Vec3 a = level.points[level.points.size() - 2], b = level.points.back();
        if (a.x != b.x || a.y != b.y)
            r.warnings.push_back("the last two points differ in x or y; the track should end straight along +z");
    }

    std::vector<const LevelFile::Object*> inOrder;
    for (const LevelFile::Object& o : level.objects) inOrder.push_back(&o);
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const LevelFile::Object* a, const LevelFile::Object* b) { return a->distance < b->distance; });

    std::set<PortalFusion> forms;
    float sprintAt = -1.0f, firstPortal = -1.0f, firstHuman = -1.0f;
    int sprints = 0;
    for (const LevelFile::Object* o : inOrder) {
        ++r.counts[o->kind];
        if (o->kind == "tackle_start") {
            ++sprints;
            if (sprintAt < 0.0f) sprintAt = o->distance;
        } else if (o->kind == "portal") {
            for (PortalFusion f : PortalGates(o->settings)) forms.insert(f);
            if (firstPortal < 0.0f) firstPortal = o->distance;
        } else if (o->kind == "human") {
            if (firstHuman < 0.0f) firstHuman = o->distance;
        } else if (o->kind == "building" && IntSetting(o->settings, "count", 1) == 1 && std::fabs(o->offset) < 1.5f) {
            r.warnings.push_back("the single building at " + Fixed(o->distance) +
                                 " stands near the middle; put it 2 units to one side so the other half is free");
        }
    }
    r.forms.assign(forms.begin(), forms.end());

    if (sprints == 0) {
        r.valid = false;
        r.error = level.file + ": objects: no \"tackle_start\"; the sprint never begins and the level cannot end";
    } else if (sprints > 1) {
        r.valid = false;
        r.error = level.file + ": objects: " + std::to_string(sprints) + " \"tackle_start\" objects; a level has one";
    } else {
        float room = level.trackLength - sprintAt;
        if (room < kSprintRoomMin || room > kSprintRoomMax)
            r.warnings.push_back("the sprint starts " + Fixed(room) + " units before the end; " +
                                 Fixed(kSprintRoomMin, 0) + " to " + Fixed(kSprintRoomMax, 0) + " gives it room");
    }
    if (firstHuman >= 0.0f && (firstPortal < 0.0f || firstHuman < firstPortal))
        r.warnings.push_back("humans at " + Fixed(firstHuman) +
                             " stand before the first portal, where they show nothing");

    float end = sprintAt >= 0.0f ? sprintAt : level.trackLength;
    r.best = WalkLevel(inOrder, end, true);
    r.worst = WalkLevel(inOrder, end, false);
    return r;
}

std::vector<LevelCheck::Report> LevelCheck::ExamineFolder(const std::string& folder) {
    std::map<int, fs::path> files;
    static const std::regex pattern("Level([1-9][0-9]{0,3})\\.json");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::smatch m;
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && std::regex_match(name, m, pattern)) files[std::stoi(m[1].str())] = entry.path();
    }
    std::vector<Report> reports;
    int expected = 1;
    for (const auto& [number, path] : files) {
        for (; expected < number; ++expected) {
            Report gap;
            gap.number = expected;
            gap.file = "Level" + std::to_string(expected) + ".json";
            gap.error = gap.file + ": missing; the levels after it are never played";
            reports.push_back(gap);
        }
        ++expected;
        LevelFile level;
        std::string error;
        if (!LevelFile::Load(path.string(), level, error)) {
            Report refused;
            refused.number = number;
            refused.file = path.filename().string();
            refused.error = error;
            reports.push_back(refused);
            continue;
        }
        reports.push_back(Examine(level, number));
    }
    return reports;
}

bool LevelCheck::Autoplay(const std::string& game, std::vector<Report>& reports,
                          const std::vector<unsigned long long>& seeds, const std::string& workDir, int parallel,
                          std::string& error) {
    struct Job {
        size_t report;
        unsigned long long seed;
        std::string reportPath;
        pid_t pid = -1;
    };
    std::vector<Job> jobs;
    for (size_t i = 0; i < reports.size(); ++i) {
        if (!reports[i].valid) continue;
        for (unsigned long long seed : seeds) {
            Report& r = reports[i];
            fs::path dir = fs::path(workDir) / ("Level" + std::to_string(r.number) + "-seed" + std::to_string(seed));
            std::error_code ec;
            fs::create_directories(dir, ec);
            // A player who has come this far: the level is next and the privacy question answered.
            Data data;
            data.privacyPolicyAccepted = true;
            data.currentLevel = data.allLevels = r.number - 1;
            data.firstStart = false;
            if (!SaveFile::Write(dir.string() + Config::Settings::saveDataFileName, data, error)) return false;
            jobs.push_back({i, seed, (dir / "report.json").string()});
        }
    }

    size_t next = 0, done = 0;
    std::vector<size_t> running;
    const size_t limit = static_cast<size_t>(std::max(parallel, 1));
    while (done < jobs.size()) {
        while (running.size() < limit && next < jobs.size()) {
            Job& j = jobs[next];
            fs::path dir = fs::path(j.reportPath).parent_path();
            j.pid = Spawn({game, "--headless", "--autoplay=1", "--seed", std::to_string(j.seed), "--data-dir",
                           dir.string(), "--report", j.reportPath},
                          error);
            if (j.pid < 0) {
                for (size_t k : running) waitpid(jobs[k].pid, nullptr, 0);
                return false;
            }
            running.push_back(next++);
        }
        bool reaped = false;
        for (size_t k = 0; k < running.size(); ++k) {
            int status = 0;
            if (waitpid(jobs[running[k]].pid, &status, WNOHANG) == jobs[running[k]].pid) {
                running.erase(running.begin() + static_cast<long>(k));
                ++done;
                reaped = true;
                break;
            }
        }
        if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (const Job& j : jobs) {
        Report& r = reports[j.report];
        r.autoplay.push_back(ReadRun(j.reportPath, r.number, j.seed));
    }
    return true;
}

std::string LevelCheck::Format(const std::vector<Report>& reports) {
    std::ostringstream out;
    int valid = 0, runs = 0, wins = 0;
    for (const Report& r : reports) {
        out << r.file;
        if (!r.name.empty()) out << "  \"" << r.name << "\"";
        out << "\n";
        if (!r.valid) {
            out << "  REFUSED: " << r.error << "\n\n";
            continue;
        }
        ++valid;
        out << "  track " << Fixed(r.trackLength) << " units, climbs to " << Fixed(r.climb) << " (steepest "
            << Fixed(r.steepest, 0) << "%)\n  objects:";
        for (const auto& [kind, n] : r.counts) out << " " << kind << " " << n;
        out << "\n  portal forms: " << FormNames(r.forms) << "\n";
        out << "  best line:  " << Describe(r.best) << "\n";
        out << "  worst line: " << Describe(r.worst) << "\n";
        for (const std::string& w : r.warnings) out << "  note: " << w << "\n";
        if (!r.autoplay.empty()) {
            for (const BotRun& a : r.autoplay) {
                ++runs;
                if (a.outcome == "win") ++wins;
                out << "  autopilot, seed " << a.seed << ": " << a.outcome;
                if (a.outcome != "none") out << " in " << Fixed(a.seconds) << " s with " << a.finalHealth << " health";
                out << " (peak " << a.peakHealth;
                for (size_t k = 0; k < a.forms.size(); ++k) out << (k ? ", " : "; through ") << a.forms[k];
                out << ")\n";
            }
        }
        out << "\n";
    }
    out << valid << " of " << reports.size() << " levels valid";
    if (runs > 0) out << "; the autopilot won " << wins << " of " << runs << " runs";
    out << "\n";
    return out.str();
}

json LevelCheck::ToJson(const std::vector<Report>& reports) {
    json levels = json::array();
    for (const Report& r : reports) {
        json j = {{"number", r.number}, {"file", r.file}, {"valid", r.valid}};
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
        j["best"] = LineJson(r.best);
        j["worst"] = LineJson(r.worst);
        j["warnings"] = r.warnings;
        j["autopilot"] = json::array();
        for (const BotRun& a : r.autoplay)
            j["autopilot"].push_back({{"seed", a.seed},
                                      {"outcome", a.outcome},
                                      {"seconds", a.seconds},
                                      {"final_health", a.finalHealth},
                                      {"peak_health", a.peakHealth},
                                      {"forms", a.forms}});
        levels.push_back(j);
    }
    return {{"levels", levels}, {"all_good", AllGood(reports)}};
}

bool LevelCheck::AllGood(const std::vector<Report>& reports) {
    if (reports.empty()) return false;
    for (const Report& r : reports) {
        if (!r.valid) return false;
        for (const BotRun& a : r.autoplay)
            if (a.outcome != "win") return false;
    }
    return true;
}

int LevelCheck::Run(const Options& o) {
    // Every object kind must be known before a file's settings can be checked.
    RegisterContent(ContentOptions{});
    std::vector<Report> reports = ExamineFolder(LevelLibrary::DefaultFolder());
    if (reports.empty()) {
        std::fprintf(stderr, "valtoris: no level file in %s\n", LevelLibrary::DefaultFolder().c_str());
        return 2;
    }

    std::vector<unsigned long long> seeds;
    if (o.seed)
        seeds.push_back(*o.seed);
    else
        for (unsigned long long s = 1; s <= 5; ++s) seeds.push_back(s);

    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "valtoris: cannot find the game's own program to run the autopilot\n");
        return 2;
    }
    // The bot's runs go to a scratch folder, or are kept under --data-dir for a closer look
    // (each with its save, its event log and its run report).
    std::string work;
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
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) {
            std::fprintf(stderr, "valtoris: cannot make a folder for the autopilot runs in %s\n",
                         fs::temp_directory_path().string().c_str());
            return 2;
        }
        work = buf.data();
    }
    std::string error;
    bool played = Autoplay(self.string(), reports, seeds, work, 4, error);
    if (o.dataDir.empty()) fs::remove_all(work, ec);
    if (!played) {
        std::fprintf(stderr, "valtoris: %s\n", error.c_str());
        return 2;
    }

    std::printf("%s", Format(reports).c_str());
    if (!o.reportFile.empty()) {
        std::ofstream out(o.reportFile);
        out << ToJson(reports).dump(2) << "\n";
        if (!out) {
            std::fprintf(stderr, "valtoris: cannot write %s\n", o.reportFile.c_str());
            return 2;
        }
    }
    return AllGood(reports) ? 0 : 1;
}
