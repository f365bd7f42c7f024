#include "EventLog.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/platform/DataFolder.h"

using engine::Log;
using engine::Time;
using engine::Utf8;

namespace {
std::vector<nlohmann::json>& store() {
    static std::vector<nlohmann::json> e;
    return e;
}
std::string filePath;
bool fileWarned = false;
}  // namespace

void EventLog::Record(nlohmann::json event) {
    nlohmann::json rec = {{"t", std::round(Time::unscaledTimeAsDouble * 1000.0) / 1000.0}};
    for (auto& [k, v] : event.items()) rec[k] = v;
    // Names and parameters can carry bytes from outside; the file and the report hold UTF-8.
    Utf8::Repair(rec);
    if (!filePath.empty()) {
        std::string line = rec.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        // Whole or not at all: a full disk cuts no line in half for the next one to glue onto.
        std::string error;
        if (!engine::AppendWhole(filePath, line, error) && !fileWarned) {
            fileWarned = true;
            Log::Warning("Event log: " + error + "; events are kept in memory only");
        }
    }
    store().push_back(std::move(rec));
}

const std::vector<nlohmann::json>& EventLog::Events() { return store(); }

std::vector<nlohmann::json> EventLog::Find(const std::string& service, const std::string& name) {
    std::vector<nlohmann::json> r;
    // The matches are copies, so later records or Clear do not affect them.
    for (auto& e : store())
        if (e.value("service", "") == service && (name.empty() || e.value("name", "") == name)) r.push_back(e);
    return r;
}

size_t EventLog::Count(const std::string& service, const std::string& name) { return Find(service, name).size(); }

void EventLog::SetFile(const std::string& path) {
    filePath = path;
    fileWarned = false;
}

void EventLog::Clear() { store().clear(); }
