// The whole game, headless, as the autopilot plays it: how fast a run simulates (game seconds
// per wall second), what one frame of a level in play costs and how much of it is the physics
// step, how long start-up takes to the first frame in which a tap would start the level, and
// the peak memory of a whole run of the game binary. Single-threaded; bench/run.sh pins it to
// one core and prints the table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/ChildProcess.h"
#include "content/gameplay/LevelLibrary.h"
#include "content/gameplay/LevelLimits.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/AlertDialog.h"
#include "engine/ui/EventSystem.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/shell/SA.h"
#include "services/RunRecord.h"
#include "tests/support/GameSession.h"

using engine::AlertDialog;
using engine::Application;
using engine::EventSystem;
using engine::PhysicsWorld;
using engine::Screen;
using engine::Time;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path FreshFolder(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("valtoris-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

int LevelsToPlay() {
    // Every shipped level once (the level files are counted by the content registration).
    fs::path folder = LevelLibrary::DefaultFolder();
    int n = 0;
    while (fs::exists(folder / ("Level" + std::to_string(n + 1) + ".json"))) ++n;
    return std::max(n, 1);
}

// Every shipped level in turn. Simulation speed counts the whole run, menus and fades included;
// the frame costs count only frames in which a level runs.
void WholeRun(benchmark::State& state) {
    const int levels = LevelsToPlay();
    for (auto _ : state) {
        fs::path dir = FreshFolder("run");
        GameSession::Options o;
        o.dataDir = dir.string();
        o.levels = levels;
        o.maxSeconds = 200.0 * levels;
        GameSession game(o);
        // As the headless game binary: nothing is drawn, so the look-only work is left out.
        Application::isBatchMode = true;
        std::vector<double> frameUs, logicUs, physicsUs;
        frameUs.reserve(200000);
        logicUs.reserve(200000);
        physicsUs.reserve(200000);
        double physicsPerStep = 0;
        long steps = 0;
        PhysicsWorld& world = PhysicsWorld::Instance();
        world.SetTimeBulletSteps(true);
        const double bulletBefore = world.bulletSeconds();
        auto start = Clock::now();
        bool more = true;
        while (more) {
            double physicsBefore = game.engine().physicsWallSeconds();
            long stepsBefore = game.engine().fixedSteps();
            auto t0 = Clock::now();
            more = game.Step();
            double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            double physics = (game.engine().physicsWallSeconds() - physicsBefore) * 1e6;
            if (SA::Hide::isGame) {
                frameUs.push_back(us);
                physicsUs.push_back(physics);
                logicUs.push_back(us - physics);
                physicsPerStep += physics;
                steps += game.engine().fixedSteps() - stepsBefore;
            }
        }
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        double sim = Time::unscaledTimeAsDouble;
        state.counters["levels"] = static_cast<double>(RunRecord::levels.size());
        state.counters["sim_s"] = sim;
        state.counters["wall_s"] = wall;
        state.counters["sim_per_wall"] = sim / wall;
        state.counters["frame_median_us"] = Percentile(frameUs, 0.5);
        state.counters["frame_p99_us"] = Percentile(frameUs, 0.99);
        state.counters["logic_median_us"] = Percentile(logicUs, 0.5);
        state.counters["logic_p99_us"] = Percentile(logicUs, 0.99);
        state.counters["physics_median_us"] = Percentile(physicsUs, 0.5);
        state.counters["physics_p99_us"] = Percentile(physicsUs, 0.99);
        state.counters["physics_step_mean_us"] = steps ? physicsPerStep / static_cast<double>(steps) : 0;
        // The floor Bullet's own steps set: the speed if nothing but them took any time, and
        // the run's share of it.
        const double bullet = world.bulletSeconds() - bulletBefore;
        world.SetTimeBulletSteps(false);
        state.counters["bullet_floor_sim_per_wall"] = bullet > 0 ? sim / bullet : 0;
        state.counters["of_bullet_floor"] = wall > 0 ? bullet / wall : 0;
        if (!game.finished()) state.SkipWithError("the autopilot did not finish the run");
        fs::remove_all(dir);
    }
}
BENCHMARK(WholeRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A tap would start the level: the game scene is up with its level, no dialog is open and a
// spot of the screen is free of the interface (the fade no longer covers it).
bool Interactive() {
    GameManager* gm = GameManager::scr.get();
    if (!gm || !gm->lvl || SA::Hide::isGame || AlertDialog::Current()) return false;
    return !EventSystem::RaycastObject({Screen::width * 0.5f, Screen::height * 0.3f});
}

// From nothing to the first interactive frame of the game scene: the content registered, the
// loading scene with the start-up sequence, the background load, the fade. Arg 0 is a first
// start (the autopilot answers the privacy dialog as soon as it shows), 1 a returning player.
void StartUp(benchmark::State& state) {
    fs::path dir = FreshFolder("start");
    if (state.range(0) == 1) {
        GameSession::Options o;
        o.dataDir = dir.string();
        GameSession first(o);
        while (first.Step() && !Interactive()) {
        }
    }
    std::vector<double> ms;
    long frames = 0;
    double sim = 0;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        }
        auto t0 = Clock::now();
        GameSession::Options o;
        o.dataDir = dir.string();
        GameSession game(o);
        frames = 0;
        while (game.Step() && !Interactive()) ++frames;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        sim = Time::unscaledTimeAsDouble;
        if (!Interactive()) state.SkipWithError("the game scene never became interactive");
    }
    state.counters["startup_median_ms"] = Percentile(ms, 0.5);
    state.counters["startup_max_ms"] = Percentile(ms, 1.0);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["sim_s"] = sim;
    fs::remove_all(dir);
}
BENCHMARK(StartUp)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the game binary with args to its end and puts its peak resident memory (the kernel's
// high-water mark of the child) in the state's counters; false when it could not be run.
bool PlayForPeakMemory(benchmark::State& state, const std::vector<std::string>& args) {
    std::string error;
    ChildProcess child = ChildProcess::Start(args, error);
    if (!child.running()) {
        state.SkipWithError(error.c_str());
        return false;
    }
    ChildProcess::Exit exit = child.Wait();
    if (!exit.Succeeded()) state.SkipWithError("the game did not exit cleanly");
    state.counters["peak_rss_mb"] = static_cast<double>(exit.peakRssKb) / 1024.0;
    return true;
}

// The game binary from exec to exit, playing every shipped level: its peak resident memory
// (the kernel's high-water mark of the child), and its own figure of simulation speed.
void PeakMemory(benchmark::State& state) {
    fs::path game = ChildProcess::GameBeside();
    if (game.empty() || !fs::exists(game)) {
        state.SkipWithError("the valtoris binary is not built next to this benchmark");
        for (auto _ : state) {
        }
        return;
    }
    const int levels = LevelsToPlay();
    for (auto _ : state) {
        fs::path dir = FreshFolder("memory");
        std::string report = (dir / "report.json").string();
        if (!PlayForPeakMemory(state, {game.string(), "--headless", "--autoplay=" + std::to_string(levels), "--seed",
                                       "1", "--data-dir", (dir / "data").string(), "--report", report}))
            break;
        std::ifstream in(report);
        nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
        if (r.is_object()) {
            state.counters["levels"] = static_cast<double>(r["levels"].size());
            double wall = r.value("wall_seconds", 0.0);
            state.counters["sim_per_wall"] = wall > 0 ? r.value("sim_seconds", 0.0) / wall : 0.0;
        }
        fs::remove_all(dir);
    }
}
BENCHMARK(PeakMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A level at every limit at once - the most humans, building storeys and portals a file may
// hold, and the rest of the objects gate pairs - played by the game binary with --level: its
// peak resident memory, the figure the limits are set to keep under 256 MB.
void LimitLevelMemory(benchmark::State& state) {
    fs::path game = ChildProcess::GameBeside();
    if (game.empty() || !fs::exists(game)) {
        state.SkipWithError("the valtoris binary is not built next to this benchmark");
        for (auto _ : state) {
        }
        return;
    }
    using json = nlohmann::json;
    json objects = json::array();
    float at = 10.0f;
    auto add = [&](json o) {
        o["distance"] = at;
        at += 2.5f;
        objects.push_back(std::move(o));
    };
    for (long h = 0; h < LevelLimits::kMaxHumans; h += 30) add({{"kind", "human"}, {"settings", {{"count", 30}}}});
    for (long p = 0; p < LevelLimits::kMaxPortals; ++p) add({{"kind", "portal"}});
    const long pairStoreys = LevelLimits::Storeys(200, 2);
    for (long b = 0; b + pairStoreys <= LevelLimits::kMaxStoreys; b += pairStoreys)
        add({{"kind", "building"}, {"settings", {{"health", 200}, {"count", 2}}}});
    while (objects.size() + 1 < LevelLimits::kMaxObjects) add({{"kind", "gate_pair"}});
    const float length = at + 60.0f;
    objects.push_back({{"kind", "tackle_start"}, {"distance", length - 40.0f}});
    for (auto _ : state) {
        fs::path dir = FreshFolder("limits");
        const fs::path level = dir / "limits.json";
        std::ofstream(level) << json{{"points", {{0, 0, 0}, {0, 0, length}}}, {"objects", objects}}.dump();
        if (!PlayForPeakMemory(state, {game.string(), "--headless", "--level", level.string(), "--autoplay=1", "--seed",
                                       "1", "--data-dir", (dir / "data").string()}))
            break;
        state.counters["objects"] = static_cast<double>(objects.size());
        fs::remove_all(dir);
    }
}
BENCHMARK(LimitLevelMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
