// What a frame costs as a level grows: the first shipped level, and the same level laid end to
// end 4 and 16 times (one track, every object repeated along it, the sprint start once before
// the end). The autopilot plays the same opening stretch of each, up to the first level's sprint,
// so the character sees the same things near it; what differs is only how much of the level lies
// far ahead. The figure to watch is the ratio of the longest to the shortest: objects far from
// the character should cost next to nothing. Single-threaded; bench/run.sh pins it to one core and prints the table.
//
// Under callgrind with --collect-atstart=no only the measured frames are counted (the level's
// loading and the menus are left out), so instructions per frame compare directly:
//   valgrind --tool=callgrind --collect-atstart=no build/bench_levels --benchmark_filter=LevelSweep/16/
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/gameplay/LevelLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/spline/SplineCurve.h"
#include "engine/spline/SplineFollower.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/SA.h"
#include "tests/support/GameSession.h"

using engine::Application;
using engine::Time;

// Callgrind's client requests where valgrind's headers are installed; nothing elsewhere.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT \
    do {                         \
    } while (0)
#endif

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Game-clock seconds of play measured at most, from the level's start; the stretch ends earlier
// where the first level's sprint starts.
constexpr double kMeasuredPlay = 40.0;

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

float TrackLength(const std::vector<engine::Vec3>& points) {
    engine::SplineCurve curve;
    curve.SetPoints(points);
    return curve.CalculateLength();
}

// Where the shipped level's sprint starts, along its track: the end of the opening stretch.
float SprintDistance(const json& level, float length) {
    float sprint = length;
    for (const json& o : level["objects"])
        if (o.value("kind", std::string()) == "tackle_start") sprint = std::min(sprint, o["distance"].get<float>());
    return sprint;
}

std::vector<engine::Vec3> PointsOf(const json& level) {
    std::vector<engine::Vec3> v;
    for (const json& p : level["points"]) v.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    return v;
}

// The shipped level laid end to end `copies` times. Each copy's points follow on from the last
// point of the one before; its objects keep their distance from the start of their copy. The
// sprint start (and whatever the level places after it) stays once, at the same distance before
// the end of the whole track.
json Tiled(const json& level, int copies) {
    json out = level;
    out["name"] = level.value("name", std::string("level")) + " x" + std::to_string(copies);
    const json& points = level["points"];
    const json& last = points.back();
    std::vector<engine::Vec3> all;
    json outPoints = json::array();
    std::vector<float> copyStart;  // distance along the whole track where each copy begins
    for (int c = 0; c < copies; ++c) {
        copyStart.push_back(all.empty() ? 0.0f : TrackLength(all));
        for (size_t i = c == 0 ? 0 : 1; i < points.size(); ++i) {
            engine::Vec3 p{points[i][0].get<float>() + last[0].get<float>() * static_cast<float>(c),
                           points[i][1].get<float>() + last[1].get<float>() * static_cast<float>(c),
                           points[i][2].get<float>() + last[2].get<float>() * static_cast<float>(c)};
            all.push_back(p);
            outPoints.push_back({p.x, p.y, p.z});
        }
    }
    const float oneLength = TrackLength(PointsOf(level));
    const float total = TrackLength(all);
    const float sprint = SprintDistance(level, oneLength);
    json objects = json::array();
    for (int c = 0; c < copies; ++c)
        for (const json& o : level["objects"]) {
            const float d = o["distance"].get<float>();
            const bool ending = d >= sprint;
            if (ending && c != copies - 1) continue;
            json copy = o;
            copy["distance"] =
                ending ? std::min(total, total - (oneLength - d)) : copyStart[static_cast<size_t>(c)] + d;
            objects.push_back(copy);
        }
    out["points"] = outPoints;
    out["objects"] = objects;
    return out;
}

// Arg: how many copies of the first shipped level. Counts only frames in which the level runs,
// over its first kMeasuredPlay seconds.
void LevelSweep(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    fs::path dir = fs::temp_directory_path() / ("valtoris-bench-levels-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    fs::create_directories(dir / "data");
    float stretchEnd = 0;  // distance along the track where the measured stretch ends
    {
        std::ifstream in(fs::path(LevelLibrary::DefaultFolder()) / "Level1.json");
        json level = json::parse(in);
        stretchEnd = SprintDistance(level, TrackLength(PointsOf(level)));
        std::ofstream(dir / "levels" / "Level1.json") << Tiled(level, copies).dump(1);
    }
    for (auto _ : state) {
        GameSession::Options o;
        o.dataDir = (dir / "data").string();
        o.levelsFolder = (dir / "levels").string();
        o.levels = 1;
        o.maxSeconds = 600.0;
        GameSession game(o);
        // As the headless game binary plays: nothing is drawn, so the look-only work is left out.
        Application::isBatchMode = true;
        std::vector<double> frameUs, physicsUs;
        double playStart = -1;
        int colliders = 0;
        for (bool more = true; more;) {
            double physicsBefore = game.engine().physicsWallSeconds();
            // Counted under callgrind: the frames the level runs in, as far as is known before the step.
            const bool profiled = playStart >= 0 && PlayerScript::scr.get() && !PlayerScript::scr->isTackleMode();
            if (profiled) CALLGRIND_TOGGLE_COLLECT;
            auto t0 = Clock::now();
            more = game.Step();
            double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            if (profiled) CALLGRIND_TOGGLE_COLLECT;
            if (!SA::Hide::isGame) continue;
            if (playStart < 0) playStart = Time::unscaledTimeAsDouble;
            if (Time::unscaledTimeAsDouble - playStart > kMeasuredPlay) break;
            // Only the run: the shortest level reaches its sprint and finale inside the stretch,
            // and their frames (a ragdoll in flight) are not what the longer levels are measured on.
            // The longer levels stop where the first level's sprint starts, so every level is
            // measured over the same stretch of road, with the same things near the character.
            PlayerScript* player = PlayerScript::scr.get();
            if (!player || player->isTackleMode()) break;
            if (const engine::SplineFollower* f = player->splineFollower.get(); f && f->distance() >= stretchEnd) break;
            frameUs.push_back(us);
            physicsUs.push_back((game.engine().physicsWallSeconds() - physicsBefore) * 1e6);
            colliders = std::max(colliders, engine::PhysicsWorld::Instance().colliderCount());
        }
        if (frameUs.empty()) state.SkipWithError("the level never started");
        double sum = 0;
        for (double us : frameUs) sum += us;
        state.counters["frames"] = static_cast<double>(frameUs.size());
        state.counters["frame_mean_us"] = frameUs.empty() ? 0 : sum / static_cast<double>(frameUs.size());
        state.counters["frame_median_us"] = Percentile(frameUs, 0.5);
        state.counters["physics_median_us"] = Percentile(physicsUs, 0.5);
        state.counters["colliders"] = colliders;
    }
    fs::remove_all(dir);
}
BENCHMARK(LevelSweep)->Arg(1)->Arg(4)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
