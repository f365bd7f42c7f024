#include "Report.h"

#include <fstream>

#include "content/ContentReport.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/shell/SA.h"
#include "services/EventLog.h"
#include "services/RunRecord.h"

nlohmann::json BuildReport(unsigned long long seed, long frames, double wallSeconds) {
    nlohmann::json r;
    r["seed"] = seed;
    r["frames"] = frames;
    r["sim_seconds"] = std::round(Time::unscaledTimeAsDouble * 1000.0) / 1000.0;
    r["wall_seconds"] = std::round(wallSeconds * 1000.0) / 1000.0;
    nlohmann::json levels = nlohmann::json::array();
    for (const auto& l : RunRecord::levels)
        levels.push_back({{"number", l.number},
                          {"outcome", l.outcome},
                          {"seconds", std::round(l.seconds * 100.0) / 100.0},
                          {"final_health", l.finalHealth}});
    r["levels"] = levels;
    nlohmann::json health = nlohmann::json::array();
    for (const auto& h : RunRecord::health) health.push_back({{"t", std::round(h.t * 1000.0) / 1000.0}, {"health", h.health}});
    r["health_timeline"] = health;
    r["events"] = EventLog::Events();
    nlohmann::json log = nlohmann::json::array();
    for (const auto& l : Log::Lines())
        log.push_back({{"t", std::round(l.t * 1000.0) / 1000.0}, {"level", Log::LevelName(l.level)}, {"text", l.text}});
    r["log"] = log;
    r["values"] = ContentReportValues();
    r["save_failures"] = SA::Hide::saveFailures;
    return r;
}

bool WriteReport(const std::string& path, const nlohmann::json& report, std::string& error) {
    std::ofstream f(path);
    if (!f) {
        error = "cannot write the report to " + path;
        return false;
    }
    f << report.dump(2) << "\n";
    return static_cast<bool>(f);
}
