#include "Report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "RunTrace.h"
#include "content/ContentReport.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "game/shell/SA.h"
#include "services/EventLog.h"
#include "services/RunRecord.h"

using engine::Log;
using engine::Time;
using engine::Utf8;

nlohmann::json BuildReport(unsigned long long seed, long frames, double wallSeconds) {
    nlohmann::json r;
    r["seed"] = seed;
    r["frames"] = frames;
    r["sim_seconds"] = std::round(Time::unscaledTimeAsDouble * 1000.0) / 1000.0;
    r["wall_seconds"] = std::round(wallSeconds * 1000.0) / 1000.0;
    nlohmann::json levels = nlohmann::json::array();
    for (const auto& l : RunRecord::levels) {
        nlohmann::json level = {{"number", l.number},
                                {"outcome", l.outcome},
                                {"seconds", std::round(l.seconds * 100.0) / 100.0},
                                {"final_health", l.finalHealth}};
        // The finale: null when the level ended before the launch, or the enemy landed on no
        // platform.
        level["launch_force"] =
            l.launchForce >= 0 ? nlohmann::json(std::round(l.launchForce * 100.0) / 100.0) : nlohmann::json(nullptr);
        level["landed_multiplier"] =
            l.landedMultiplier > 0 ? nlohmann::json(l.landedMultiplier) : nlohmann::json(nullptr);
        level["flight_distance"] =
            l.launchForce >= 0 ? nlohmann::json(std::round(l.flightDistance * 10.0) / 10.0) : nlohmann::json(nullptr);
        levels.push_back(level);
    }
    r["levels"] = levels;
    nlohmann::json health = nlohmann::json::array();
    for (const auto& h : RunRecord::health)
        health.push_back({{"t", std::round(h.t * 1000.0) / 1000.0}, {"health", h.health}});
    r["health_timeline"] = health;
    // Where each level ended, for the level check's account of where a player died.
    r["ends"] = RunTrace::Json();
    r["events"] = EventLog::Events();
    nlohmann::json log = nlohmann::json::array();
    for (const auto& l : Log::Lines())
        log.push_back({{"t", std::round(l.t * 1000.0) / 1000.0}, {"level", Log::LevelName(l.level)}, {"text", l.text}});
    r["log"] = log;
    r["values"] = ContentReportValues();
    r["save_failures"] = SA::Hide::saveFailures;
    // Log lines and events are made valid where they are recorded; this also covers anything
    // another part of the game adds to the report later.
    Utf8::Repair(r);
    return r;
}

std::string ReportText(const nlohmann::json& report) {
    return report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

namespace {
std::string Reason(int err) { return std::strerror(err); }

// Writes all of text to fd; false with errno set when a write fails.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool WriteReport(const std::string& path, const nlohmann::json& report, std::string& error) {
    const std::string shown = Utf8::Valid(path);
    auto fail = [&](const std::string& reason) {
        error = "cannot write the report to " + shown + ": " + reason;
        return false;
    };
    if (path.empty()) return fail("no file name");
    const std::string text = ReportText(report);

    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return fail("it is a directory");
        // A pipe or a device: nothing to rename over, the bytes go straight to it.
        int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return fail(Reason(errno));
        // Blocking writes from here on: the reader sets the pace.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        bool ok = WriteAll(fd, text);
        int writeErr = errno;
        if (::close(fd) != 0 && ok) return fail(Reason(errno));
        return ok ? true : fail(Reason(writeErr));
    }

    std::filesystem::path target(path);
    std::string pattern = target.string() + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return fail(Reason(errno));
    const std::string temp = name.data();
    auto give_up = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(Reason(err));
    };
    // mkstemp makes the file for its owner only; a report is an ordinary file.
    ::fchmod(fd, 0644);
    if (!WriteAll(fd, text)) return give_up(errno);
    // On some file systems a full disk shows only at the sync or the close.
    if (::fsync(fd) != 0 && errno != EINVAL) return give_up(errno);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(Reason(err));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(Reason(err));
    }
    return true;
}

bool PrintReport(const nlohmann::json& report, std::string& error) {
    const std::string text = ReportText(report);
    bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    ok = std::fflush(stdout) == 0 && ok;
    if (!ok) error = "cannot write the report to standard output: " + Reason(errno);
    return ok;
}
