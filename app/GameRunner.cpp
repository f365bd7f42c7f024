#include "GameRunner.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "Autopilot.h"
#include "LevelCheck.h"
#include "Report.h"
#include "StartupCheck.h"
#include "content/AssetsFolder.h"
#include "content/GameContent.h"
#include "content/run/LevelLibrary.h"
#include "content/gallery/Gallery.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/Audio.h"
#include "engine/runtime/Engine.h"
#include "game/shell/Values.h"
#if VALTORIS_HAVE_DESKTOP
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/VirtualDisplay.h"
#include "engine/render/gl/GlRenderer.h"
#endif
#include "game/shell/SettingsFile.h"
#include "services/EventLog.h"

namespace {
// Flags whose features arrive with later work are refused clearly rather than ignored.
bool RefuseUnbuilt(const Options& o, std::string& why) {
    if (o.atFrame >= 0 && o.screenshotFile.empty()) why = "--at-frame needs --screenshot FILE";
    else if (!o.screenshotFile.empty() && o.headless) why = "--screenshot needs a window; leave out --headless";
#if !VALTORIS_HAVE_DESKTOP
    else if (!o.headless) why = "this build has no window (SDL2/OpenGL were not found); use --headless";
#endif
    else if (!o.variant.empty() && !o.gallery) why = "--variant needs --gallery";
    return !why.empty();
}
}  // namespace

int RunGame(const Options& o) {
    // The level check plays each level in a headless process of its own; it needs no window.
    if (o.checkLevels) return LevelCheck::Run(o);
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
    // A bad settings file warns (naming it) and leaves the defaults; the game still runs.
    std::string settingsError;
    SettingsFile::Load(AssetsFolder(), settingsError);

    InputScript script(o.width, o.height);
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

    long frame = 0;
    std::unique_ptr<Autopilot> pilot;
    if (o.autoplay > 0) pilot = std::make_unique<Autopilot>(o.autoplay);
    std::unique_ptr<Engine> engine;
    Renderer* screenshotRenderer = nullptr;
    if (o.headless) {
        auto platform = std::make_unique<HeadlessPlatform>(o.width, o.height);
        HeadlessPlatform* headless = platform.get();
        engine = std::make_unique<Engine>(std::move(platform), nullptr);
        headless->beforePoll = [&](HeadlessPlatform& p) {
            std::vector<InputEvent> evs;
            script.EventsForFrame(frame + 1, evs);
            // The bot decides from the scene as the last frame left it, like a player's eyes.
            if (pilot) pilot->Think(evs);
            for (auto& e : evs) p.Queue(e);
        };
    } else {
#if VALTORIS_HAVE_DESKTOP
        SdlPlatform::Options wo;
        wo.width = o.width;
        wo.height = o.height;
        // A screenshot run steps the same simulated clock as headless runs, so frame N shows
        // the same moment on every machine.
        if (!o.screenshotFile.empty()) {
            wo.fixedFrameSeconds = 1.0 / 60.0;
            // A screenshot needs no one watching: without a display, draw on a virtual one.
            VirtualDisplay::EnsureDisplay();
            wo.hidden = VirtualDisplay::started();
        }
        auto platform = std::make_unique<SdlPlatform>(wo);
        if (!platform->ok()) {
            std::fprintf(stderr, "valtoris: no window: %s (use --headless to play without one)\n", platform->error().c_str());
            return 2;
        }
        auto renderer = std::make_unique<GlRenderer>();
        if (!renderer->ok()) {
            std::fprintf(stderr, "valtoris: the OpenGL renderer cannot start: %s\n", renderer->error().c_str());
            return 2;
        }
        renderer->SetPresentToWindow(!wo.hidden);
        screenshotRenderer = renderer.get();
        engine = std::make_unique<Engine>(std::move(platform), std::move(renderer));
#endif
    }

    ContentOptions content;
    content.dev = o.dev;
    if (o.gallery) {
        std::string galleryError;
        if (!Gallery::Register(o.variant, galleryError)) {
            std::fprintf(stderr, "valtoris: %s\n", galleryError.c_str());
            return 2;
        }
    } else {
        RegisterContent(content);
        if (LevelsRefused(!o.headless) && o.headless) return 2;
    }
    SceneManager::LoadSceneImmediate(0);

    long maxFrames = o.frames;
    double maxSeconds = o.seconds;
    long shotFrame = o.screenshotFile.empty() ? -1 : (o.atFrame >= 0 ? o.atFrame : 1);
    // Without a limit a headless run would never end; play a minute of game clock. A window
    // plays until it is closed.
    // With the bot, the run lasts until it has played its levels (capped, should one never end).
    if (o.headless && maxFrames < 0 && maxSeconds < 0)
        maxSeconds = pilot ? Autopilot::kStuckSeconds * (o.autoplay + 1) : 60.0;
    bool shotSaved = false;
    auto wallStart = std::chrono::steady_clock::now();
    while (true) {
        if (maxFrames >= 0 && frame >= maxFrames) break;
        if (maxSeconds >= 0 && Time::unscaledTimeAsDouble + 1e-9 >= maxSeconds) break;
        if (!o.headless) {
            std::vector<InputEvent> evs;
            script.EventsForFrame(frame + 1, evs);
            if (pilot) pilot->Think(evs);
            for (auto& e : evs) engine->pendingInput().push_back(e);
        }
        // The game's sound option decides; the engine only knows a mute switch.
        Audio::mute = o.headless || !Values::soundOn;
        bool more = engine->Frame();
        ++frame;
        if (shotFrame >= 0 && frame >= shotFrame) {
            shotSaved = screenshotRenderer && screenshotRenderer->SaveScreenshot(o.screenshotFile.c_str());
            if (!shotSaved) std::fprintf(stderr, "valtoris: could not write the screenshot %s\n", o.screenshotFile.c_str());
            break;
        }
        if (!more) break;
        if (pilot && pilot->finished()) break;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    nlohmann::json report = BuildReport(seed, frame, wall);
    if (!o.reportFile.empty()) {
        std::string err;
        if (!WriteReport(o.reportFile, report, err)) {
            std::fprintf(stderr, "valtoris: %s\n", err.c_str());
            return 1;
        }
    } else if (o.headless) {
        std::string err;
        if (!PrintReport(report, err)) {
            std::fprintf(stderr, "valtoris: %s\n", err.c_str());
            return 1;
        }
    }
    Engine::ResetGlobals();
    engine.reset();
    if (shotFrame >= 0 && !shotSaved) return 1;
    return !o.gallery && !LevelLibrary::problems.empty() ? 2 : 0;
}
