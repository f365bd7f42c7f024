// The same seed and input give the same game in a window as headless. The real binary plays the
// first two levels with the autopilot twice: headless, and in a window on the same simulated
// clock (a screenshot run, which draws every frame: debris flies, particles and clouds move,
// animators pose). Two levels in one run, so that anything drawn in the first that touched the
// game's state or its random stream would show in the second. Every frame's trace line (clock, character, health, end
// enemy, camera, exact floats) and the report must be equal. Skipped, saying why, where no window can be opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Quoted.h"

namespace {
namespace fs = std::filesystem;

fs::path Game() { return fs::read_symlink("/proc/self/exe").parent_path() / "valtoris"; }

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const fs::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The report without what may differ between the two kinds of run by design: wall time, and
// the platform's own notes (a window without a sound device says so).
nlohmann::json GameReport(const fs::path& p) {
    nlohmann::json r = nlohmann::json::parse(ReadAll(p));
    r.erase("wall_seconds");
    nlohmann::json log = nlohmann::json::array();
    for (const auto& line : r["log"])
        if (line.value("text", "").rfind("Audio:", 0) != 0) log.push_back(line);
    r["log"] = log;
    return r;
}

int RunGame(const std::string& args, const fs::path& out) {
    std::string cmd = Quoted(Game()) + " " + args + " >" + Quoted(out) + " 2>&1";
    return std::system(cmd.c_str());
}
}  // namespace

TEST(WindowMatchesHeadless, SameSeedSameGameFrameByFrame) {
    const fs::path work = fs::temp_directory_path() / ("valtoris-window-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    {
        const int seed = 2;
        const std::string common = "--autoplay=2 --seed " + std::to_string(seed);
        const fs::path h = work / "headless", w = work / "window";
        ASSERT_EQ(RunGame("--headless " + common + " --data-dir '" + (h / "data").string() + "' --report '" +
                              (h.string() + ".json") + "' --trace '" + (h.string() + ".trace") + "'",
                          h.string() + ".out"),
                  0)
            << ReadAll(h.string() + ".out");
        const long frames = nlohmann::json::parse(ReadAll(h.string() + ".json"))["frames"].get<long>();
        const int status =
            RunGame(common + " --size 180x320 --data-dir '" + (w / "data").string() + "' --report '" +
                        (w.string() + ".json") + "' --trace '" + (w.string() + ".trace") + "' --screenshot '" +
                        (w.string() + ".png") + "' --at-frame " + std::to_string(frames),
                    w.string() + ".out");
        const std::string said = ReadAll(w.string() + ".out");
        if (status != 0 && said.find("no window") != std::string::npos) {
            fs::remove_all(work);
            GTEST_SKIP() << "no display can be had for a window here: " << said;
        }
        EXPECT_EQ(status, 0) << said;

        const std::vector<std::string> a = Lines(h.string() + ".trace"), b = Lines(w.string() + ".trace");
        ASSERT_EQ(static_cast<long>(a.size()), frames);
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            ASSERT_EQ(a[i], b[i]) << "the first frame that differs (headless, then window)";
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(GameReport(h.string() + ".json"), GameReport(w.string() + ".json"));
    }
    fs::remove_all(work);
}
