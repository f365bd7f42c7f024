#pragma once
#include "Services.h"

/// Records progression and design events in the EventLog.
class LocalAnalytics : public AnalyticsService {
public:
    void Initialize() override;
    void NewProgressionEvent(ProgressionStatus status, const std::string& name) override;
    void NewDesignEvent(const std::string& name) override;
};

class LocalAppEvents : public AppEventsService {
public:
    void Init(std::function<void()> onDone) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<double> value,
                     const std::map<std::string, AppEventValue>& params) override;

private:
    bool initialized_ = false;
};

/// Records that it was initialised (with whether a key was given, never the key) and started.
class LocalAttribution : public AttributionService {
public:
    void InitSDK(const std::string& devKey) override;
    void StartSDK() override;
};

class LocalHaptics : public HapticsService {
public:
    void Play(HapticKind kind) override;
};
