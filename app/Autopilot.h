#pragma once
// A bot that plays levels the way a person would: it only touches the screen. Each frame it
// looks at the scene to decide (which gate of a pair is better, where hazards stand, where the
// flying enemy will come down) and turns the decision into synthetic finger events for the
// next frame: it accepts the privacy dialog, taps to start, drags to steer into the better gate
// and around hazards, taps fast in the sprint, drags the flying enemy over a platform, and
// presses the end panel's button. It never calls game code to act.
//
// How it chooses at a gate pair, a lone gate or a portal is its style: the autopilot works the
// rest of the level out on paper from the health it has at every choice; the other styles are
// the decision players the level check plays a level with (a player who follows the paper
// walk's best line from the start, players who go by position and never read a number, one who
// takes the bigger number, one who takes the most health now). All of them dodge hazards.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Vec2.h"

using engine::InputEvent;
using engine::Ref;
using engine::Vec2;

class GameManager;
class PlayerScript;

class Autopilot {
public:
    struct Style {
        /// One of Players().
        std::string player = "autopilot";
        /// Taps a second in the sprint; negative: as fast as a thumb goes (every other frame).
        double sprintTaps = -1.0;
        /// The level file played, for the paper plans; "" = the shipped file of the current level.
        std::string levelFile;
    };
    /// The styles: "autopilot", "best_line", "left", "right", "nearer", "missed", "greedy",
    /// "one_step".
    static const std::vector<std::string>& Players();

    /// Plays `levels` levels (attempts), counted from the levels already recorded.
    explicit Autopilot(int levels);
    Autopilot(int levels, Style style);

    /// Decides this frame's touches and appends them to out (fed to the next frame's input).
    /// Call once per frame, before the platform is polled.
    void Think(std::vector<InputEvent>& out);
    /// True once the wanted levels have ended and the last one's panel has come up (or the
    /// bot gave up waiting for it).
    bool finished() const { return finished_; }
    /// Levels ended since the bot started.
    int levelsEnded() const;
    /// How far from the centre line the bot aims at most: the road's limit for a body this
    /// much wider on each side than the character, so that it steers short of the edge the
    /// character is held at instead of pressing into it.
    static constexpr float kAimInside = 0.1f;
    static float AimLimit(const PlayerScript& character);
    /// Seconds of game clock the bot waits in one level before it counts the run as stuck.
    static constexpr double kStuckSeconds = 600.0;

private:
    enum class Phase { Waiting, Running, Sprint, Flight, Ended };

    Phase CurrentPhase() const;
    // Think's steps, one per thing a player looks at.
    /// Presses the dialog's positive button; true while a dialog is up.
    bool AnswerDialog(std::vector<InputEvent>& out);
    /// Notices a new level attempt and its end; false once the bot gives up on a stuck level.
    bool WatchScene(double now);
    void StartLevel(double now, std::vector<InputEvent>& out);
    void SteerRun(std::vector<InputEvent>& out);
    void TapSprint(std::vector<InputEvent>& out);
    void SteerFlight(std::vector<InputEvent>& out);
    /// After the end: the panel's button, or stop once the wanted levels are played.
    void GoOn(double now, std::vector<InputEvent>& out);
    void PressAt(Vec2 p, std::vector<InputEvent>& out);
    void Release(std::vector<InputEvent>& out);
    void MoveBy(float dx, std::vector<InputEvent>& out);
    /// A drag that asks for `velocity` units per second sideways, given how many units one
    /// pixel of movement makes.
    void Steer(float velocity, float unitsPerPixel, std::vector<InputEvent>& out);
    /// Where the character should be across the track now (units from the centre line).
    float TargetOffset();
    /// The nearest place to target (units across) that no hazard just ahead of d0 blocks, within
    /// roadHalf of the centre line (the character's AimLimit).
    float AroundHazards(float target, float d0, float roadHalf) const;
    /// World x the flying enemy should come down at.
    float FlightTarget() const;
    /// A point on the screen no interface element covers, or false.
    bool FreeSpot(Vec2& out) const;

    /// The way to take at the choice `pick` (an index into the memory's choices).
    int ChooseWay(size_t pick, int health, float lateral, float at);

    int wanted_;
    Style style_;
    // style_.player, read once: the choice is asked for every frame.
    enum class Player { Autopilot, BestLine, Left, Right, Nearer, Missed, Greedy, OneStep } player_;
    double lastSprintTap_ = -1.0;
    size_t levelsAtStart_;
    bool finished_ = false;
    bool fingerDown_ = false;
    Vec2 finger_{};
    // The scene the current attempt plays in; a new spawner means a new attempt.
    Ref<GameManager> scene_;
    bool started_ = false;
    double sceneSince_ = 0.0;
    double endedAt_ = -1.0;
    bool pressedPanel_ = false;
    double tapAt_ = 0.0;
    // Levels recorded when this scene's start tap went in; one more means this attempt ended.
    size_t recordedInScene_ = 0;
};
