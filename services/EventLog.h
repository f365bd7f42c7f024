#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// Every service event of the run, in order. Each record is a JSON object with "t" (game-clock
/// seconds), "service" and the event's own keys. Records are kept for the run report and, when a
/// file is set, appended to it one a line (events.jsonl in the data folder).
class EventLog {
public:
    static void Record(nlohmann::json event);
    static const std::vector<nlohmann::json>& Events();
    /// Events of one service, optionally only those with this "name".
    static std::vector<nlohmann::json> Find(const std::string& service, const std::string& name = "");
    static size_t Count(const std::string& service, const std::string& name);
    /// Appends to this file from now on; "" keeps records in memory only.
    static void SetFile(const std::string& path);
    static void Clear();
};
