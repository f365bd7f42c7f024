#include "GameRunner.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Autopilot.h"
#include "FrameTrace.h"
#include "LevelCheck.h"
#include "LevelGenerator.h"
#include "LevelWatch.h"
#include "Report.h"
#include "RunTrace.h"
#include "StartupCheck.h"
#include "WebPage.h"
#include "content/AssetsFolder.h"
#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "content/gallery/Gallery.h"
#include "content/gameplay/LevelLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Utf8.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Audio.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/runtime/Engine.h"
#include "game/shell/Initialize.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"
#include "game/ui_kit/HudPiece.h"
#if VALTORIS_HAVE_DESKTOP
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/VirtualDisplay.h"
#include "engine/render/gl/GlFontAtlas.h"
#include "engine/render/gl/GlRenderer.h"
#endif
#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Font.h"
#include "game/ui_kit/FontList.h"
#endif
#include "engine/input/InputEvent.h"
#include "engine/render/Renderer.h"
#include "game/shell/SettingsFile.h"
#include "services/EventLog.h"

using engine::Application;
using engine::Audio;
using engine::DataFolderLock;
using engine::DefaultDataFolder;
using engine::Engine;
using engine::EnsureFolder;
using engine::HeadlessPlatform;
using engine::InputEvent;
using engine::InputScript;
using engine::Random;
using engine::Renderer;
using engine::SceneManager;
using engine::Time;
using engine::Utf8;
#if VALTORIS_HAVE_DESKTOP
using engine::GlFontAtlas;
using engine::GlRenderer;
using engine::SdlPlatform;
using engine::VirtualDisplay;
#endif
#if defined(__EMSCRIPTEN__)
using engine::Font;
using engine::GlRenderer;
using engine::WebPlatform;
#endif

namespace {
// Flags whose features arrive with later work are refused clearly rather than ignored.
bool RefuseUnbuilt(const Options& o, std::string& why) {
    if (o.atFrame >= 0 && o.screenshotFile.empty())
        why = "--at-frame needs --screenshot FILE";
    else if (!o.screenshotFile.empty() && o.headless)
        why = "--screenshot needs a window; leave out --headless";
#if defined(__EMSCRIPTEN__)
    else if (!o.screenshotFile.empty())
        why = "--screenshot needs the desktop build";
#elif !VALTORIS_HAVE_DESKTOP
    else if (!o.headless)
        why = "this build has no window (SDL2/OpenGL were not found); use --headless";
#endif
    else if (!o.variant.empty() && !o.gallery)
        why = "--variant needs --gallery";
    // The run would stop before the frame to shoot, and end with no picture and no reason.
    else if (o.atFrame > 0 && o.frames >= 0 && o.atFrame > o.frames)
        why = "--at-frame " + std::to_string(o.atFrame) + " is after the run ends at --frames " +
              std::to_string(o.frames) + "; the screenshot would never be taken";
    return !why.empty();
}

// SIGTERM or SIGINT (Ctrl-C) asks the run to stop. The handler only notes the signal; the
// frame loop sees it before the next frame and ends the run the ordinary way - save, report,
// scene taken down - and then the process exits with the signal's usual status, 128 + signo.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStopSignal(int signo) { stopSignal = signo; }

void CatchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = NoteStopSignal;
    sigemptyset(&sa.sa_mask);
    // Installed after the window's library started, which sets handlers of its own. A signal
    // the process was started ignoring (SIGINT of a shell's background job) stays ignored.
    for (int signo : {SIGTERM, SIGINT}) {
        struct sigaction old {};
        if (sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(signo, &sa, nullptr);
    }
}

// A failed start-up step: the message for standard error and the exit status.
struct Refusal {
    std::string message;
    int status = 2;
};

/// One run of the game, from the data folder to the report. Each step either succeeds or
/// returns what to tell the player; the frames in between are the engine's loop.
class GameRun {
public:
    explicit GameRun(const Options& o) : o_(o) {}

    bool PrepareDataFolder(Refusal& r);
    bool LoadInputScript(Refusal& r);
    void SeedRandom();
    bool StartEngine(Refusal& r);
    bool LoadContent(Refusal& r);
    /// The limits, input feed and end checks around each frame; `done` gets the exit status.
    Engine::Loop MakeLoop(std::function<void(int status)> done);
    Engine& gameEngine() { return *engine_; }

private:
    bool BeforeFrame();
    bool AfterFrame(bool more);
    int Finish();

    const Options o_;
    InputScript script_{o_.width, o_.height};
    unsigned long long seed_ = 0;
    long frame_ = 0;
    long maxFrames_ = -1;
    double maxSeconds_ = -1;
    long shotFrame_ = -1;
    bool shotSaved_ = false;
    std::unique_ptr<Autopilot> pilot_;
    std::unique_ptr<Engine> engine_;
    Renderer* screenshotRenderer_ = nullptr;
    FrameTrace trace_;
    std::chrono::steady_clock::time_point wallStart_;
};

bool GameRun::PrepareDataFolder(Refusal& r) {
    std::string dataDir = o_.dataDir.empty() ? DefaultDataFolder(r.message) : o_.dataDir;
    if (dataDir.empty() || !EnsureFolder(dataDir, r.message)) return false;
    Application::persistentDataPath = dataDir;
    // One game at a time writes the folder. Another one plays on from the save it finds, but
    // writes neither the save nor the event log, so neither game loses or tears the other's.
    std::string busy;
    if (DataFolderLock::Take(dataDir, busy) == DataFolderLock::Result::Held) {
        EventLog::SetFile(dataDir + "/events.jsonl");
    } else {
        std::fprintf(stderr, "valtoris: %s; playing on without saving\n", Utf8::Valid(busy).c_str());
        SA::Hide::RefuseSaves(busy);
        EventLog::SetFile("");
    }
    // The shipped settings (attribution key, privacy page) must be in place before start-up reads them.
    // A bad settings file warns (naming it) and leaves the defaults; the game still runs.
    std::string settingsWarning;
    SettingsFile::Load(AssetsFolder(), settingsWarning);
    return true;
}

bool GameRun::LoadInputScript(Refusal& r) {
    if (!o_.traceFile.empty() && !trace_.Open(o_.traceFile, r.message)) return false;
    return o_.inputFile.empty() || script_.Load(o_.inputFile, r.message);
}

void GameRun::SeedRandom() {
    seed_ = o_.seed ? *o_.seed
                    : static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::InitState(seed_);
}

bool GameRun::StartEngine(Refusal& r) {
    if (o_.autoplay > 0) {
        Autopilot::Style style;
        if (!o_.player.empty()) style.player = o_.player;
        style.sprintTaps = o_.sprintTaps;
        style.levelFile = o_.levelFile;
        pilot_ = std::make_unique<Autopilot>(o_.autoplay, style);
    }
    if (o_.headless) {
        engine_ = std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(o_.width, o_.height), nullptr);
        // Nothing is drawn: the effects that only change the look of a frame are left out.
        Application::isBatchMode = true;
    } else {
#if defined(__EMSCRIPTEN__)
        // The page's canvas, drawn by the same renderer on WebGL 2.
        auto platform = std::make_unique<WebPlatform>();
        // The bundle ships the kit's fonts and no system ones: texts without a face of their
        // own (dialogs) are drawn in the kit's plain sans.
        if (!Font::fallback)
            Font::fallback = ui_kit::FontList::Load(
                AssetsFolder() +
                "/fonts/fonts.list")[static_cast<size_t>(std::max(0, ui_kit::FontList::IndexOf("Sans")))];
        if (!platform->ok()) {
            r.message = platform->error();
            return false;
        }
        auto renderer = std::make_unique<GlRenderer>();
        if (!renderer->ok()) {
            r.message = "the WebGL 2 renderer cannot start: " + renderer->error();
            return false;
        }
        engine_ = std::make_unique<Engine>(std::move(platform), std::move(renderer));
#elif VALTORIS_HAVE_DESKTOP
        SdlPlatform::Options wo;
        wo.width = o_.width;
        wo.height = o_.height;
        // A screenshot run steps the same simulated clock as headless runs, so frame N shows
        // the same moment on every machine.
        if (!o_.screenshotFile.empty()) {
            wo.fixedFrameSeconds = 1.0 / 60.0;
            // A screenshot needs no one watching: without a display, draw on a virtual one.
            VirtualDisplay::EnsureDisplay();
            wo.hidden = VirtualDisplay::started();
        }
        auto platform = std::make_unique<SdlPlatform>(wo);
        if (!platform->ok()) {
            r.message = "no window: " + platform->error() + " (use --headless to play without one)";
            return false;
        }
        GlFontAtlas::cacheFolder = Application::persistentDataPath;  // glyphs made once, kept for the next start
        auto renderer = std::make_unique<GlRenderer>();
        if (!renderer->ok()) {
            r.message = "the OpenGL renderer cannot start: " + renderer->error();
            return false;
        }
        renderer->SetPresentToWindow(!wo.hidden);
        screenshotRenderer_ = renderer.get();
        engine_ = std::make_unique<Engine>(std::move(platform), std::move(renderer));
#endif
    }
    // The one input feed of every kind of run: the script's events for the frame about to run,
    // then the bot, which decides from the scene as the last frame left it, like a player's eyes.
    engine_->SetInputFeed([this](std::vector<InputEvent>& events) {
        std::vector<InputEvent> fed;
        script_.EventsForFrame(frame_ + 1, fed);
        if (pilot_) pilot_->Think(fed);
        RunTrace::Look();
        events.insert(events.end(), fed.begin(), fed.end());
    });
    return true;
}

bool GameRun::LoadContent(Refusal& r) {
    if (o_.gallery) {
        if (!Gallery::Register(o_.variant, r.message)) return false;
    } else {
        ContentOptions content;
        content.dev = o_.dev;
        RegisterContent(content);
        if (!o_.levelFile.empty()) {
            // The shipped levels are not played here: only the given file has to be good.
            LevelLibrary::problems.clear();
            std::string refused;
            if (!LevelWatch::Use(o_.levelFile, refused) && !o_.watch) {
                r.message = "level refused: " + refused;
                return false;
            }
            if (o_.watch) LevelWatch::Start(o_.levelFile, refused);
        } else if (LevelsRefused(!o_.headless) && o_.headless) {
            r.message = "the game does not start with a refused level file";
            return false;
        }
    }
    SceneManager::LoadSceneImmediate(0);
    return true;
}

Engine::Loop GameRun::MakeLoop(std::function<void(int status)> done) {
    maxFrames_ = o_.frames;
    maxSeconds_ = o_.seconds;
    shotFrame_ = o_.screenshotFile.empty() ? -1 : (o_.atFrame >= 0 ? o_.atFrame : 1);
    // Without a limit a headless run would never end; play a minute of game clock. A window
    // plays until it is closed.
    // With the bot, the run lasts until it has played its levels (capped, should one never end).
    if (o_.headless && maxFrames_ < 0 && maxSeconds_ < 0)
        maxSeconds_ = pilot_ ? Autopilot::kStuckSeconds * (o_.autoplay + 1) : 60.0;
    wallStart_ = std::chrono::steady_clock::now();
    WebPage::SetReportSource([this] {
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        return BuildReport(seed_, frame_, wall);
    });
    Engine::Loop loop;
    loop.beforeFrame = [this] { return BeforeFrame(); };
    loop.afterFrame = [this](bool more) { return AfterFrame(more); };
    loop.finished = [this, done = std::move(done)] { done(Finish()); };
    loop.asFastAsPossible = o_.headless;
    return loop;
}

bool GameRun::BeforeFrame() {
    if (stopSignal != 0) return false;
    if (maxFrames_ >= 0 && frame_ >= maxFrames_) return false;
    if (maxSeconds_ >= 0 && Time::unscaledTimeAsDouble + 1e-9 >= maxSeconds_) return false;
    // The screenshot is read after its frame is shown, so the renderer keeps a copy of it.
    if (shotFrame_ >= 0 && frame_ + 1 >= shotFrame_ && screenshotRenderer_)
        screenshotRenderer_->KeepNextFrameReadable();
    // The game's sound option decides; the engine only knows a mute switch.
    Audio::mute = o_.headless || !Values::soundOn;
    return true;
}

bool GameRun::AfterFrame(bool more) {
    ++frame_;
    trace_.Write(static_cast<int>(frame_));
    WebPage::FrameDone(frame_);
    if (shotFrame_ >= 0 && frame_ >= shotFrame_) {
        std::string error = "no renderer can read the frame for the screenshot " + o_.screenshotFile;
        shotSaved_ = screenshotRenderer_ && screenshotRenderer_->SaveScreenshot(o_.screenshotFile.c_str(), error);
        if (!shotSaved_) std::fprintf(stderr, "valtoris: %s\n", Utf8::Valid(error).c_str());
        return false;
    }
    return more && !(pilot_ && pilot_->finished());
}

int GameRun::Finish() {
    const int signo = stopSignal;
    // Progress is saved as it changes; once more here, so a stop between two changes loses
    // nothing. Only after start-up has read the save: before that, the values are not the
    // player's yet.
    if (signo != 0 && Initialize::scriptExists) SA::Hide::Save();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    nlohmann::json report = BuildReport(seed_, frame_, wall);
    WebPage::SetReportSource(nullptr);
    WebPage::PublishReport(report);
    // A report that cannot be written fails the run, but the scene is still taken down below
    // like on every other way out.
    bool reportWritten = true;
    if (!o_.reportFile.empty()) {
        std::string err;
        if (!WriteReport(o_.reportFile, report, err)) {
            std::fprintf(stderr, "valtoris: %s\n", err.c_str());
            reportWritten = false;
        }
    } else if (o_.headless && !WebPage::kInPage) {
        std::string err;
        if (!PrintReport(report, err)) {
            std::fprintf(stderr, "valtoris: %s\n", err.c_str());
            reportWritten = false;
        }
    }
    // A bot run that did not see its levels through is a failed run, whatever stopped it.
    int ended = pilot_ ? pilot_->levelsEnded() : 0;
    if (pilot_ && ended < o_.autoplay) {
        std::string level = "level " + std::to_string(Values::currentLevel + 1);
        if (!o_.levelFile.empty()) level += " (" + o_.levelFile + ")";
        std::fprintf(stderr,
                     "valtoris: --autoplay=%d: only %d of %d levels ended; %s had not ended when the run stopped after "
                     "%.0f s of game clock\n",
                     o_.autoplay, ended, o_.autoplay, level.c_str(), Time::unscaledTimeAsDouble);
    }
    Engine::ResetGlobals();
    engine_.reset();
#if VALTORIS_HAVE_DESKTOP
    // The renderer's own settings, after the renderer (which wrote the glyph caches as it went).
    GlFontAtlas::ResetState();
#endif
    if (signo != 0) {
        std::fprintf(stderr, "valtoris: stopped by %s\n", signo == SIGINT ? "SIGINT" : "SIGTERM");
        return 128 + signo;
    }
    if (!reportWritten) return 1;
    if (pilot_ && ended < o_.autoplay) return 1;
    if (shotFrame_ >= 0 && !shotSaved_) return 1;
    return !o_.gallery && !LevelLibrary::problems.empty() ? 2 : 0;
}
}  // namespace

int RunGame(const Options& o) {
    // The level check plays each level in a headless process of its own; it needs no window.
    if (o.checkLevels) return LevelCheck::Run(o);
    if (o.generateLevels > 0) return LevelGenerator::Run(o);
    Refusal refusal;
    if (RefuseUnbuilt(o, refusal.message)) {
        std::fprintf(stderr, "valtoris: %s\n", refusal.message.c_str());
        return refusal.status;
    }
    // The same fresh process state every test fixture starts from.
    ResetGameProcessState();
    auto run = std::make_shared<GameRun>(o);
    bool started = run->PrepareDataFolder(refusal) && run->LoadInputScript(refusal);
    if (started) run->SeedRandom();
    started = started && run->StartEngine(refusal);
    // Before the first scene loads: its start-up already reads and writes the save.
    if (started) CatchStopSignals();
    started = started && run->LoadContent(refusal);
    if (!started) {
        std::fprintf(stderr, "valtoris: %s\n", Utf8::Valid(refusal.message).c_str());
        return refusal.status;
    }
    // The loop keeps the run alive until its last frame: natively that is before Run returns,
    // in the browser long after.
    auto status = std::make_shared<int>(0);
    run->gameEngine().Run(run->MakeLoop([run, status](int s) { *status = s; }));
    return *status;
}
