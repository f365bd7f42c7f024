/*
 * Plays the real game without a window, with an autopilot in place of the player, and collects
 * whatever goes wrong on the way. The constructor resets the process-wide state, loads settings
 * and content and enters scene 0; each Step then runs one engine frame, during which the engine
 * calls Think for its input. Because that state belongs to the whole process, only one session can
 * be alive at a time. Problems do not stop a run: they are listed, and the run ends when the
 * autopilot finishes, the engine stops or the time limit is reached.
 */
#include "tests/support/GameSession.h"

#include <malloc.h>

#include <cmath>
#include <cstdio>

#include "app/Autopilot.h"
#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "engine/core/Application.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Audio.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/runtime/Engine.h"
#include "game/gameplay/DebugScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerScript.h"
#include "game/gameplay/Settings.h"
#include "game/shell/HapticCooldown.h"
#include "game/shell/Initialize.h"
#include "game/shell/LoadScript.h"
#include "game/shell/SA.h"
#include "game/shell/SettingsFile.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/Values.h"
#include "services/EventLog.h"
#include "services/RunRecord.h"
#include "services/Services.h"

using engine::Application;
using engine::Audio;
using engine::Engine;
using engine::FindObjectsOfType;
using engine::HeadlessPlatform;
using engine::InputEvent;
using engine::KeyCode;
using engine::Log;
using engine::LogLevel;
using engine::Random;
using engine::Rigidbody;
using engine::Scene;
using engine::SceneManager;
using engine::Screen;
using engine::Time;
using engine::Vec3;

#if defined(__SANITIZE_ADDRESS__)
// gcc defines a macro for the address sanitizer, while clang answers through __has_feature. That
// question sits in an #if of its own, because a compiler without it could not parse the call.
#define VALTORIS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VALTORIS_ASAN 1
#endif
#endif
#if VALTORIS_ASAN
// The sanitizer runtime's own count of live heap bytes (declared here: gcc ships no header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {
// A fault that lasts is found again at every check, so the list needs a limit.
constexpr size_t kMaxProblems = 40;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

size_t GameSession::AllocatedBytes() {
#if VALTORIS_ASAN
    // The sanitizer replaces malloc, so the C library's own statistics would miss these blocks.
    return __sanitizer_get_current_allocated_bytes();
#else
    // The fields of mallinfo2 are size_t; the older mallinfo counts in int and wraps on large
    // heaps.
    return mallinfo2().uordblks;
#endif
}

GameSession::GameSession(const Options& options) : options_(options), rng_(options.seed) {
    // The same fresh start the command line's runner gets from a new process.
    Engine::ResetGlobals();
    Log::Clear();
    Log::SetEcho(LogLevel::Error, false);
    EventLog::Clear();
    Services::ResetLocal();
    ResetGameProcessState();
    Application::persistentDataPath = options_.dataDir;
    EventLog::SetFile(options_.dataDir + "/events.jsonl");
    std::string error;
    // A failed load is noted as a problem and the session still starts.
    if (!SettingsFile::Load(std::string(VALTORIS_SOURCE_DIR) + "/assets", error)) Problem("settings: " + error);
    // The game's generator and the session's rng_ start from the same seed but run separately, so
    // the session's own draws do not shift the game's.
    Random::InitState(options_.seed);

    // Made before the engine, whose input callback uses it. The callback also holds this, so the
    // session must stay at its address while the engine lives.
    pilot_ = std::make_unique<Autopilot>(options_.levels);
    auto platform = std::make_unique<HeadlessPlatform>(720, 1280);
    engine_ = std::make_unique<Engine>(std::move(platform), nullptr);
    engine_->SetInputFeed([this](std::vector<InputEvent>& events) { Think(events); });
    ContentOptions content;
    content.levelsFolder = options_.levelsFolder;
    RegisterContent(content);
    SceneManager::LoadSceneImmediate(0);
}

GameSession::~GameSession() {
    // The globals are cleared while the engine still exists; the engine itself goes second.
    Engine::ResetGlobals();
    engine_.reset();
    EventLog::SetFile("");
}

bool GameSession::Play() {
    while (Step()) {
    }
    // True only if the autopilot got through; a timeout or an engine that stopped early gives
    // false. Problems may have been recorded either way.
    return finished();
}

bool GameSession::Step() {
    if (over_) return false;
    // Set again before every frame, so game code that unmutes the sound does so for one frame at
    // most.
    Audio::mute = true;
    bool more = engine_->Frame();
    ++frames_;
    // Zero switches the checks off and must be tested first, as it would otherwise be a division
    // by zero. With 10, the checks come after frames 10, 20 and so on.
    if (options_.checkEveryFrames > 0 && frames_ % options_.checkEveryFrames == 0) Check();
    // Asked before the time limit, so an autopilot that finishes in the very last frame is not
    // reported as late.
    if (!more || pilot_->finished()) {
        over_ = true;
    } else if (Time::unscaledTimeAsDouble >= options_.maxSeconds) {
        Problem("the autopilot had not finished after " + std::to_string(options_.maxSeconds) + " s of game clock");
        over_ = true;
    }
    return !over_;
}

bool GameSession::finished() const { return pilot_->finished(); }

void GameSession::Think(std::vector<InputEvent>& out) {
    GameManager* manager = GameManager::scr.get();
    // A level start is recognised by a manager other than the last one seen, so a retry that
    // builds a new manager counts as another attempt.
    if (manager && lastManager_.get() != manager) {
        lastManager_ = manager;
        if (options_.reseedEachLevel) {
            // The seed is drawn from rng_, which the extra touches also use, so switching those on
            // changes the seeds of later levels. The list keeps the seeds actually used.
            uint64_t seed = rng_();
            levelSeeds_.push_back(seed);
            Random::InitState(seed);
        }
        // Called before the increment, so the first level start reports attempt 0.
        if (onLevelStart) onLevelStart(attempts_, AllocatedBytes());
        ++attempts_;
    }
    // The autopilot's events come first and the stray ones after them, so onInput sees the
    // complete list the engine will get.
    pilot_->Think(out);
    if (options_.extraTouchesPerSecond > 0.0) AddExtraTouches(out);
    if (onInput) onInput(out);
}

void GameSession::AddExtraTouches(std::vector<InputEvent>& out) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    for (int i = 0; i < 3; ++i) {
        Finger& f = fingers_[i];
        int id = i + 1;
        if (!f.down) {
            // The rate is shared among three fingers at 60 frames a second: 6 touches a second
            // give each free finger a chance of 6 / 3 / 60, about 0.033, per frame. A finger that
            // is down does not draw, so the true rate is somewhat lower.
            if (unit(rng_) >= options_.extraTouchesPerSecond / 3.0 / 60.0) continue;
            // Anywhere, a little beyond the glass too: touches near the edge can land outside.
            f = {true, 1 + static_cast<int>(unit(rng_) * 40.0f), (unit(rng_) * 1.1f - 0.05f) * w,
                 (unit(rng_) * 1.1f - 0.05f) * h};
            // The finger stays down for 1 to 40 frames. On a screen 720 wide, x lies between -36
            // and 756.
            out.push_back({InputEvent::Kind::FingerDown, id, f.x, f.y, KeyCode::None});
            ++extraTouches_;
        } else if (--f.framesLeft <= 0) {
            out.push_back({InputEvent::Kind::FingerUp, id, f.x, f.y, KeyCode::None});
            f.down = false;
        } else if (unit(rng_) < 0.5f) {
            // Moves by up to 30 pixels each way, in about half of the frames, and is not held to
            // the screen.
            f.x += (unit(rng_) - 0.5f) * 60.0f;
            f.y += (unit(rng_) - 0.5f) * 60.0f;
            out.push_back({InputEvent::Kind::FingerMove, id, f.x, f.y, KeyCode::None});
        }
    }
}

void GameSession::Check() {
    for (Scene* scene : SceneManager::LoadedScenes())
        for (auto& object : scene->objects()) {
            // Objects waiting for destruction may still be in the list, and their position no
            // longer matters.
            if (!object || object->destroyRequested()) continue;
            Vec3 p = object->transform()->position();
            // Finite is needed beside the limits, because a NaN is not greater than anything. The
            // limits catch objects that fall or fly off without end.
            if (!Finite(p) || std::fabs(p.x) > 1e6f || std::fabs(p.y) > 1e6f || std::fabs(p.z) > 1e6f)
                Problem("frame " + std::to_string(frames_) + ": " + object->name + " is at (" + std::to_string(p.x) +
                        ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")");
        }
    for (Rigidbody* body : FindObjectsOfType<Rigidbody>(true))
        if (!Finite(body->velocity()))
            Problem("frame " + std::to_string(frames_) + ": " + body->gameObject()->name +
                    " moves at a non-finite velocity");
    // Health is a whole number the game clamps, and may go below zero by design (a large loss
    // kills); what follows from it must stay finite: the character's size.
    if (PlayerScript* player = PlayerScript::scr.get()) {
        if (!Finite(player->transform()->lossyScale()))
            Problem("frame " + std::to_string(frames_) + ": the character's scale is not finite at health " +
                    std::to_string(player->health));
    }
}

void GameSession::Problem(const std::string& what) {
    // The first problems are kept and later ones dropped, since the earliest is usually nearest
    // the cause.
    if (problems_.size() < kMaxProblems) problems_.push_back(what);
}
