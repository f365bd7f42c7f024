#pragma once
// The outside services the game talks to, as interfaces, and the process-wide instances.
// The local implementations record every call in the EventLog and send nothing anywhere.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

/// The kind of one haptic pulse.
enum class HapticKind { LightImpact, MediumImpact, Success };
const char* HapticKindName(HapticKind k);

enum class ProgressionStatus { Start, Complete, Fail };
const char* ProgressionStatusName(ProgressionStatus s);

/// Analytics: progression events (start, complete, fail) named by level, and design events.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void Initialize() = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& name) = 0;
    virtual void NewDesignEvent(const std::string& name) = 0;
};

/// A parameter value of an app event.
using AppEventValue = std::variant<bool, int, double, std::string>;

/// The social network's app-event logging.
class AppEventsService {
public:
    virtual ~AppEventsService() = default;
    /// Initialises; onDone runs when it has finished (at once, locally).
    virtual void Init(std::function<void()> onDone) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<double> value,
                             const std::map<std::string, AppEventValue>& params) = 0;
};

/// Attribution: initialise with a developer key, then start. The key is never logged.
class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void InitSDK(const std::string& devKey) = 0;
    virtual void StartSDK() = 0;
};

/// Haptics: one pulse of a kind.
class HapticsService {
public:
    virtual ~HapticsService() = default;
    virtual void Play(HapticKind kind) = 0;
};

/// The live instances. Local implementations unless a test or platform installs others.
struct Services {
    static AnalyticsService& analytics();
    static AppEventsService& appEvents();
    static AttributionService& attribution();
    static HapticsService& haptics();
    static void Install(std::unique_ptr<AnalyticsService> a, std::unique_ptr<AppEventsService> e,
                        std::unique_ptr<AttributionService> at, std::unique_ptr<HapticsService> h);
    /// Back to fresh local implementations (between tests).
    static void ResetLocal();
};
