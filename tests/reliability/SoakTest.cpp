// The soak: the autopilot plays level after level in one process, the shipped levels cycling,
// with a fresh random seed per level and random extra touches, while every object's position
// and the character's health are checked and the allocator's figure is taken at each level
// start. A short run is part of the suite; scripts/soak.sh runs 500 levels under ASan and UBSan:
//     VALTORIS_SOAK_LEVELS=500 VALTORIS_SOAK_SEED=7 test_reliability --gtest_filter='Soak.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/support/GameSession.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/SA.h"
#include "content/run/LevelLibrary.h"
#include "engine/core/Log.h"
#include "services/EventLog.h"
#include "services/RunRecord.h"

namespace {
namespace fs = std::filesystem;

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    return (*end || n < 0) ? fallback : n;
}

// Least-squares slope of y over x, in y units per x unit.
double Slope(const std::vector<double>& y, size_t from) {
    size_t n = y.size() - from;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = from; i < y.size(); ++i) {
        double x = static_cast<double>(i);
        sx += x;
        sy += y[i];
        sxx += x * x;
        sxy += x * y[i];
    }
    double d = static_cast<double>(n) * sxx - sx * sx;
    return d == 0 ? 0 : (static_cast<double>(n) * sxy - sx * sy) / d;
}
}  // namespace

TEST(Soak, LevelAfterLevelStaysFiniteAndDoesNotGrow) {
    const int levels = static_cast<int>(EnvNumber("VALTORIS_SOAK_LEVELS", 4));
    const uint64_t seed = static_cast<uint64_t>(EnvNumber("VALTORIS_SOAK_SEED", std::random_device{}()));
    std::printf("soak: %d levels, seed %llu\n", levels, static_cast<unsigned long long>(seed));

    fs::path dir = fs::temp_directory_path() / ("valtoris-soak-" + std::to_string(seed));
    fs::remove_all(dir);
    fs::create_directories(dir);

    GameSession::Options o;
    o.dataDir = dir.string();
    o.seed = seed;
    o.levels = levels;
    o.reseedEachLevel = true;
    o.extraTouchesPerSecond = std::getenv("NOTOUCH") ? 0.0 : 0.5;
    o.checkEveryFrames = 10;
    o.maxSeconds = 120.0 * (levels + 1);
    GameSession session(o);
    // Every log line on standard error as it is written, to follow a failing level.
    if (EnvNumber("VALTORIS_SOAK_ECHO", 0)) Log::SetEcho(LogLevel::Info, true);
    double nextLook = 0;
    session.onInput = [&](std::vector<InputEvent>&) {
        if (!EnvNumber("VALTORIS_SOAK_ECHO", 0) || Time::unscaledTimeAsDouble < nextLook) return;
        nextLook = Time::unscaledTimeAsDouble + 5;
        PlayerScript* p = PlayerScript::scr.get();
        std::printf("look t=%.0f isGame=%d player=%p", Time::unscaledTimeAsDouble, SA::Hide::isGame, (void*)p);
        if (p) std::printf(" pos=(%.1f %.1f %.1f) health=%d", p->transform()->position().x, p->transform()->position().y, p->transform()->position().z, p->health);
        std::printf(" timeScale=%.2f\n", Time::timeScale);
    };
    std::vector<double> kilobytes;
    std::set<std::string> warnings;
    int errors = 0;
    // Errors fail the soak; each distinct warning is shown once.
    auto drainLog = [&](int attempt) {
        for (const LogLine& line : Log::Lines()) {
            if (line.level == LogLevel::Error && ++errors <= 20)
                ADD_FAILURE() << "attempt " << attempt << ": " << line.text;
            if (line.level == LogLevel::Warning && warnings.insert(line.text).second && warnings.size() <= 30)
                std::printf("soak: attempt %d warns: %s\n", attempt, line.text.c_str());
        }
        Log::Clear();
    };
    session.onLevelStart = [&](int attempt, size_t bytes) {
        kilobytes.push_back(static_cast<double>(bytes) / 1024.0);
        if (attempt % 25 == 0)
            std::printf("soak: attempt %d at %.0f KB in use\n", attempt, kilobytes.back()), std::fflush(stdout);
        // The log, the event records and the health timeline are the run report's and grow by
        // design (each is capped); emptying them keeps the figure about the game itself.
        drainLog(attempt - 1);
        EventLog::Clear();
        RunRecord::health.clear();
    };
    bool finished = session.Play();
    drainLog(static_cast<int>(kilobytes.size()) - 1);

    std::string seeds;
    for (size_t i = 0; i < session.levelSeeds().size(); ++i)
        seeds += (i ? " " : "") + std::to_string(session.levelSeeds()[i]);
    SCOPED_TRACE("seeds per level: " + seeds);
    EXPECT_TRUE(finished);
    EXPECT_EQ(static_cast<int>(RunRecord::levels.size()), levels);
    for (const std::string& p : session.problems()) ADD_FAILURE() << p;
    int wins = static_cast<int>(std::count_if(RunRecord::levels.begin(), RunRecord::levels.end(),
                                              [](const LevelResult& r) { return r.outcome == "win"; }));
    std::printf("soak: %zu levels played, %d won, %ld frames, %ld extra touches, %zu level files\n",
                RunRecord::levels.size(), wins, session.frames(), session.extraTouches(),
                static_cast<size_t>(LevelLibrary::levelCount));

    // Memory: after a warm-up of two rounds of levels (pools, caches and fonts fill once), the
    // figure at level start must not trend upward. 2 KB a level would be a megabyte over the
    // long soak, far above the few records a level adds to the run report.
    size_t warm = static_cast<size_t>(2 * std::max(LevelLibrary::levelCount, 1));
    if (kilobytes.size() >= warm + 8) {
        double slope = Slope(kilobytes, warm);
        double first = kilobytes[warm], last = kilobytes.back(), peak = *std::max_element(kilobytes.begin(), kilobytes.end());
        std::printf("soak: in use at level start %.0f KB after warm-up, %.0f KB at the end, peak %.0f KB, trend %.2f KB/level\n",
                    first, last, peak, slope);
        EXPECT_LT(slope, 2.0) << "memory grows by " << slope << " KB a level";
    } else {
        std::printf("soak: too few levels for a memory trend (%zu)\n", kilobytes.size());
    }
    fs::remove_all(dir);
}
