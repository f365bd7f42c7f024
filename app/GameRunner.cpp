#include "GameRunner.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "Report.h"
#include "content/GameContent.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/runtime/Engine.h"
#include "game/shell/SettingsFile.h"
#include "services/EventLog.h"

namespace {
// Flags whose features arrive with later work are refused clearly rather than ignored.
bool RefuseUnbuilt(const Options& o, std::string& why) {
    if (o.autoplay > 0) why = "--autoplay: the autopilot is not built yet";
    else if (!o.screenshotFile.empty()) why = "--screenshot: the renderer is not built yet";
    else if (o.atFrame >= 0) why = "--at-frame: the renderer is not built yet";
    else if (o.gallery) why = "--gallery: the interface kit gallery is not built yet";
    else if (o.checkLevels) why = "--check-levels: the level checker is not built yet";
    else if (o.dev) why = "--dev: the development configuration is not built yet";
    else if (!o.variant.empty()) why = "--variant: the interface kit gallery is not built yet";
    return !why.empty();
}
}  // namespace

int RunGame(const Options& o) {
    std::string why;
    if (RefuseUnbuilt(o, why)) {
        std::fprintf(stderr, "valtoris: %s\n", why.c_str());
        return 2;
    }
    std::string dataDir = o.dataDir.empty() ? DefaultDataFolder() : o.dataDir;
    if (dataDir.empty() || !EnsureFolder(dataDir)) {
        std::fprintf(stderr, "valtoris: the data folder %s cannot be created\n", dataDir.c_str());
        return 2;
    }
    Application::persistentDataPath = dataDir;
    EventLog::SetFile(dataDir + "/events.jsonl");
    // The shipped settings (attribution key, privacy page) must be in place before start-up reads them.
    std::string settingsError;
    if (!SettingsFile::Load(std::string(VALTORIS_SOURCE_DIR) + "/assets", settingsError)) {
        std::fprintf(stderr, "valtoris: %s\n", settingsError.c_str());
        return 2;
    }

    InputScript script;
    if (!o.inputFile.empty()) {
        std::string err;
        if (!script.Load(o.inputFile, err)) {
            std::fprintf(stderr, "valtoris: %s\n", err.c_str());
            return 2;
        }
    }
    unsigned long long seed =
        o.seed ? *o.seed
               : static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::InitState(seed);

    auto platform = std::make_unique<HeadlessPlatform>(o.width, o.height);
    HeadlessPlatform* headless = platform.get();
    Engine engine(std::move(platform), nullptr);
    long frame = 0;
    headless->beforePoll = [&](HeadlessPlatform& p) {
        std::vector<InputEvent> evs;
        script.EventsForFrame(frame + 1, evs);
        for (auto& e : evs) p.Queue(e);
    };

    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(0);

    long maxFrames = o.frames;
    double maxSeconds = o.seconds;
    // Without a limit a headless run would never end; play a minute of game clock.
    if (maxFrames < 0 && maxSeconds < 0) maxSeconds = 60.0;
    auto wallStart = std::chrono::steady_clock::now();
    while (true) {
        if (maxFrames >= 0 && frame >= maxFrames) break;
        if (maxSeconds >= 0 && Time::unscaledTimeAsDouble + 1e-9 >= maxSeconds) break;
        bool more = engine.Frame();
        ++frame;
        if (!more) break;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    nlohmann::json report = BuildReport(seed, frame, wall);
    if (!o.reportFile.empty()) {
        std::string err;
        if (!WriteReport(o.reportFile, report, err)) {
            std::fprintf(stderr, "valtoris: %s\n", err.c_str());
            return 1;
        }
    } else {
        std::printf("%s\n", report.dump(2).c_str());
    }
    Engine::ResetGlobals();
    return 0;
}
