// The soak: the autopilot plays level after level in one process, the shipped levels cycling,
// with a fresh random seed per level and random extra touches, while every object's position
// and the character's health are checked and the allocator's figure is taken at each level
// start. A short run with a fixed seed is part of the suite; scripts/soak.sh plays a fixed seed
// under ASan and UBSan (./test.sh runs it), scripts/soak-random.sh a long run from a fresh seed:
//     VALTORIS_SOAK_LEVELS=500 VALTORIS_SOAK_SEED=7 test_reliability --gtest_filter='Soak.*'
// VALTORIS_SOAK_TOUCHES_PER_MINUTE (default 30) sets the extra touches; VALTORIS_SOAK_FOLLOW=1
// echoes the log and the character's whereabouts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "MemoryTrend.h"
#include "content/gameplay/LevelLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Vec3.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/SA.h"
#include "services/EventLog.h"
#include "services/RunRecord.h"
#include "tests/support/GameSession.h"

using engine::InputEvent;
using engine::Log;
using engine::LogLevel;
using engine::LogLine;
using engine::Time;
using engine::Vec3;

namespace {
namespace fs = std::filesystem;

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    return (*end || n < 0) ? fallback : n;
}

}  // namespace

TEST(Soak, LevelAfterLevelStaysFiniteAndDoesNotGrow) {
    const int levels = static_cast<int>(EnvNumber("VALTORIS_SOAK_LEVELS", 4));
    const uint64_t seed = static_cast<uint64_t>(EnvNumber("VALTORIS_SOAK_SEED", 1));
    std::printf("soak: %d levels, seed %llu\n", levels, static_cast<unsigned long long>(seed));

    // The process id too: the suite's short soak and scripts/soak.sh may play the same seed at
    // once, and neither may empty the other's data folder.
    fs::path dir =
        fs::temp_directory_path() / ("valtoris-soak-" + std::to_string(seed) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    GameSession::Options o;
    o.dataDir = dir.string();
    o.seed = seed;
    o.levels = levels;
    o.reseedEachLevel = true;
    o.extraTouchesPerSecond = static_cast<double>(EnvNumber("VALTORIS_SOAK_TOUCHES_PER_MINUTE", 30)) / 60.0;
    o.checkEveryFrames = 10;
    o.maxSeconds = 120.0 * (levels + 1);
    GameSession session(o);
    // To follow a failing level: every log line on standard error as it is written, and every
    // five seconds where the character is.
    const bool follow = EnvNumber("VALTORIS_SOAK_FOLLOW", 0) != 0;
    if (follow) {
        Log::SetEcho(LogLevel::Info, true);
        double nextLook = 0;
        session.onInput = [nextLook](std::vector<InputEvent>&) mutable {
            if (Time::unscaledTimeAsDouble < nextLook) return;
            nextLook = Time::unscaledTimeAsDouble + 5;
            PlayerScript* p = PlayerScript::scr.get();
            Vec3 at = p ? p->transform()->position() : Vec3::zero();
            std::printf("soak: t %.0f s, level running %d, character %s at (%.1f, %.1f, %.1f), health %d\n",
                        Time::unscaledTimeAsDouble, SA::Hide::isGame ? 1 : 0, p ? "" : "(none)", at.x, at.y, at.z,
                        p ? p->health : 0);
        };
    }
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
    for (size_t i = 0; i < session.levelSeeds().size(); ++i) {
        if (i) seeds += ' ';
        seeds += std::to_string(session.levelSeeds()[i]);
    }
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
    // figure at level start must not grow from one round to the next (MemoryTrend.h says why a
    // median of those and not a fitted line).
    const size_t round = static_cast<size_t>(std::max(LevelLibrary::levelCount, 1));
    const size_t warm = 2 * round;
    if (std::optional<double> growth = MemoryTrend::GrowthPerLevel(kilobytes, warm, round)) {
        double first = kilobytes[warm], last = kilobytes.back(),
               peak = *std::max_element(kilobytes.begin(), kilobytes.end());
        std::printf(
            "soak: in use at level start %.0f KB after warm-up, %.0f KB at the end, peak %.0f KB, growth %.2f "
            "KB/level (median round over round)\n",
            first, last, peak, *growth);
        EXPECT_LT(*growth, MemoryTrend::kLimitKilobytesPerLevel) << "memory grows by " << *growth << " KB a level";
    } else if (kilobytes.size() > warm) {
        // A run long enough to pass the warm-up is meant to measure; too short a window would
        // pass a leak unseen.
        ADD_FAILURE() << "the memory trend needs " << warm + MemoryTrend::LevelsNeeded(round)
                      << " levels, the soak played " << kilobytes.size();
    } else {
        std::printf("soak: too few levels for a memory trend (%zu)\n", kilobytes.size());
    }
    fs::remove_all(dir);
}

// The soak's own detector: a position that turns non-finite in the middle of a level is caught.
TEST(Soak, TheCheckCatchesANonFinitePosition) {
    fs::path dir = fs::temp_directory_path() / ("valtoris-soak-check-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    GameSession::Options o;
    o.dataDir = dir.string();
    o.checkEveryFrames = 1;
    GameSession session(o);
    while (session.Step() && !PlayerScript::scr) {
    }
    ASSERT_TRUE(PlayerScript::scr);
    session.Step();
    EXPECT_TRUE(session.problems().empty());
    PlayerScript::scr->transform()->SetPosition({0.0f, std::nanf(""), 0.0f});
    session.Step();
    ASSERT_FALSE(session.problems().empty());
    EXPECT_NE(session.problems()[0].find(" is at ("), std::string::npos) << session.problems()[0];
    fs::remove_all(dir);
}
