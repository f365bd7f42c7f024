/*
 * Turns service calls into JSON records for EventLog and holds the process-wide set of service
 * objects. The accessors return references into a single Live, which is built with local
 * implementations on first use. Install swaps single entries and ResetLocal replaces all four;
 * both destroy the objects they replace, so a reference taken earlier must not be used afterwards.
 */
#include "LocalServices.h"

#include "EventLog.h"

const char* HapticKindName(HapticKind k) {
    switch (k) {
        case HapticKind::LightImpact:
            return "LightImpact";
        case HapticKind::MediumImpact:
            return "MediumImpact";
        // Success and any value outside the enum share this name.
        default:
            return "Success";
    }
}

const char* ProgressionStatusName(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        default:
            return "fail";
    }
}

void LocalAnalytics::Initialize() { EventLog::Record({{"service", "analytics"}, {"kind", "init"}}); }

void LocalAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& name) {
    EventLog::Record(
        {{"service", "analytics"}, {"kind", "progression"}, {"status", ProgressionStatusName(status)}, {"name", name}});
}

void LocalAnalytics::NewDesignEvent(const std::string& name) {
    EventLog::Record({{"service", "analytics"}, {"kind", "design"}, {"name", name}});
}

void LocalAppEvents::Init(std::function<void()> onDone) {
    // The flag is set before the callback runs, so onDone already sees IsInitialized() as true.
    initialized_ = true;
    EventLog::Record({{"service", "app_events"}, {"kind", "init"}});
    if (onDone) onDone();
}

void LocalAppEvents::ActivateApp() { EventLog::Record({{"service", "app_events"}, {"kind", "activate"}}); }

void LocalAppEvents::LogAppEvent(const std::string& name, std::optional<double> value,
                                 const std::map<std::string, AppEventValue>& params) {
    nlohmann::json e = {{"service", "app_events"}, {"name", name}};
    // The key is left out when no value was given, which keeps a missing value distinct from a
    // recorded 0.
    if (value) e["value"] = *value;
    if (!params.empty()) {
        // The visit stores each value under its own JSON type: true stays a boolean and 3 a
        // number, not text.
        nlohmann::json p = nlohmann::json::object();
        // No structured binding here: clang 14 (the fuzz build) cannot capture one in a lambda.
        for (const auto& entry : params) std::visit([&](auto&& x) { p[entry.first] = x; }, entry.second);
        e["params"] = p;
    }
    EventLog::Record(e);
}

void LocalAttribution::InitSDK(const std::string& devKey) {
    EventLog::Record({{"service", "attribution"}, {"kind", "init"}, {"has_key", !devKey.empty()}});
}

void LocalAttribution::StartSDK() { EventLog::Record({{"service", "attribution"}, {"kind", "start"}}); }

void LocalHaptics::Play(HapticKind kind) {
    EventLog::Record({{"service", "haptics"}, {"kind", "pulse"}, {"name", HapticKindName(kind)}});
}

namespace {
struct Live {
    std::unique_ptr<AnalyticsService> analytics = std::make_unique<LocalAnalytics>();
    std::unique_ptr<AppEventsService> appEvents = std::make_unique<LocalAppEvents>();
    std::unique_ptr<AttributionService> attribution = std::make_unique<LocalAttribution>();
    std::unique_ptr<HapticsService> haptics = std::make_unique<LocalHaptics>();
};
Live& live() {
    static Live l;
    return l;
}
}  // namespace

AnalyticsService& Services::analytics() { return *live().analytics; }
AppEventsService& Services::appEvents() { return *live().appEvents; }
AttributionService& Services::attribution() { return *live().attribution; }
HapticsService& Services::haptics() { return *live().haptics; }

void Services::Install(std::unique_ptr<AnalyticsService> a, std::unique_ptr<AppEventsService> e,
                       std::unique_ptr<AttributionService> at, std::unique_ptr<HapticsService> h) {
    // A null pointer keeps the current service, so a caller can replace one and leave the other
    // three.
    if (a) live().analytics = std::move(a);
    if (e) live().appEvents = std::move(e);
    if (at) live().attribution = std::move(at);
    if (h) live().haptics = std::move(h);
}

// The fresh Live also starts with a new app-events object, so IsInitialized() is false until Init
// runs again.
void Services::ResetLocal() { live() = Live{}; }
