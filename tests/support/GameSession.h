#pragma once
// The whole game in this process, headless, played by the autopilot: the same start as the
// command line's runner (settings, content, the loading scene), with hooks the reliability
// checks and the benchmarks need that a subprocess cannot give - a look at every object after each frame, the
// allocator's figure at each level start, and random extra touches on other fingers, the way a
// restless hand adds them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/InputEvent.h"

namespace engine {
class Engine;
}  // namespace engine

using engine::Engine;
using engine::InputEvent;
using engine::Ref;

class Autopilot;
class GameManager;

class GameSession {
public:
    struct Options {
        /// The persistent-data folder; it must exist.
        std::string dataDir;
        /// The LevelN.json files to play; "" = the shipped levels.
        std::string levelsFolder;
        /// Seeds the game's random numbers, and the extra touches.
        uint64_t seed = 1;
        /// Level attempts the autopilot plays.
        int levels = 1;
        /// A fresh random seed for the game at the start of every level (the seeds are listed
        /// in levelSeeds, so a failing level can be played again).
        bool reseedEachLevel = false;
        /// Extra touches on fingers 1 to 3, started per second of game clock on average.
        double extraTouchesPerSecond = 0.0;
        /// Every this many frames, every object's position, every body's velocity and the
        /// character's size are checked for non-finite or runaway values; 0 turns it off.
        int checkEveryFrames = 0;
        /// Game-clock seconds after which the session gives up.
        double maxSeconds = 900.0;
    };

    explicit GameSession(const Options& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Plays until the autopilot has played its levels or the clock runs out. Returns true when
    /// the autopilot finished; the checks' findings are in problems().
    bool Play();
    /// One frame (with the checks when due). False once the autopilot has finished, the game
    /// quit or the clock ran out.
    bool Step();
    /// True once the autopilot has played its levels.
    bool finished() const;
    Engine& engine() { return *engine_; }

    /// Called every frame after the autopilot has decided; may add touches of its own.
    std::function<void(std::vector<InputEvent>& out)> onInput;
    /// Called at the first frame of every level attempt (0-based), with the bytes then in use.
    std::function<void(int attempt, size_t allocatedBytes)> onLevelStart;

    /// What the checks found, one line each (at most a few dozen are kept).
    const std::vector<std::string>& problems() const { return problems_; }
    /// The seed each level attempt was played with, when reseedEachLevel is on.
    const std::vector<uint64_t>& levelSeeds() const { return levelSeeds_; }
    long frames() const { return frames_; }
    /// Extra touches started so far.
    long extraTouches() const { return extraTouches_; }

    /// Bytes the allocator has handed out and not yet had back (under ASan, its own count).
    static size_t AllocatedBytes();

private:
    void Think(std::vector<InputEvent>& out);
    void AddExtraTouches(std::vector<InputEvent>& out);
    void Check();
    void Problem(const std::string& what);

    Options options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Autopilot> pilot_;
    std::mt19937_64 rng_;
    std::vector<std::string> problems_;
    std::vector<uint64_t> levelSeeds_;
    Ref<GameManager> lastManager_;
    int attempts_ = 0;
    long frames_ = 0;
    long extraTouches_ = 0;
    bool over_ = false;

    struct Finger {
        bool down = false;
        int framesLeft = 0;
        float x = 0, y = 0;
    };
    Finger fingers_[3];
};
