#pragma once
// `valtoris --check-levels`: reads every level file, validates it the way the game does, and
// reports on each what a designer wants to know before calling it done: the track's length and
// climb, how many objects of each kind stand on it, the paper walk (every combination of choices
// from the real start health: the share that survives, the best and the worst health at the
// sprint), and how people play it through the real game, headless, with ordinary touches: the
// autopilot over several seeds, and baseline players nobody skilled would be (one tap and
// nothing else, a finger held still, a drag to one side and held, random drags).
//
// Besides the autopilot and the baselines, decision players steer through the same game: one
// who follows the paper walk's best line, players who go by position and never read a number
// (always left, always right, the gate nearer to where they are, the gate the straight line
// from the last gate misses), one who takes the bigger number and one who takes the most health
// now. The sprint is played at 0, 3 and 10 taps a second.
//
// A level fails the check when the autopilot or the best line loses it on any seed (or the
// best line reaches the sprint with other health than the paper walk), when an autopilot run
// takes under 30 or over 60 seconds, when from the second level on the tap-only, the
// held-finger or a drag-to-one-side-and-hold player wins it, when from the third level on a
// position player wins it or the tap-only or held-finger player wins it with the object that
// killed it taken out, when the one-step player loses one of the first three levels, when
// 10 taps a second does not land the enemy farther than none on average, when its survival
// share is off the curve (about 100 % on the first level, at most 30 % on the twelfth, no level
// more than 10 points easier than the one before), and - over the whole set - when the greedy
// player wins more than half of levels 5 to 12 or the one-step player wins all of 7 to 12.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "PaperWalk.h"
#include "content/gameplay/LevelFile.h"
#include "content/gameplay/PaperRun.h"
#include "game/gameplay/PortalTypes.h"

class LevelCheck {
public:
    /// One way through a level, from the start to the sprint trigger.
    using Line = PaperRun::Result;

    /// One run of one level through the game: the autopilot or a baseline player.
    struct BotRun {
        /// "autopilot", or the baseline player's name ("tap", "hold", "drag_left", ...).
        std::string player = "autopilot";
        unsigned long long seed = 0;
        /// "win", "lose", or "none" when the run recorded no level end (a stall or a crash).
        std::string outcome = "none";
        /// From the start tap to the end.
        double seconds = 0.0;
        int finalHealth = 0;
        /// The highest health of the run, and the forms the portal passes gave, in order.
        int peakHealth = 0;
        std::vector<std::string> forms;
        /// Where it ended: distance and place across, the health a few units before, and the
        /// object of the level file it ended at (-1: none found) with a description.
        float endDistance = -1.0f, endLateral = 0.0f;
        int healthBefore = 0;
        int killer = -1;
        std::string killerName;
        /// Health when the sprint began (-1: never), the launch and the landed multiplier.
        int sprintHealth = -1;
        double launch = 0.0, multiplier = 0.0;
        /// How far the enemy flew from the hit (units; 0 when the run report does not say).
        double flight = 0.0;
        /// Health changes along the track, as (distance, health).
        std::vector<std::pair<float, int>> healthByDistance;
    };

    /// What the check found for one level file.
    struct Report {
        int number = 0;
        std::string file;
        /// Where the file was read from (absolute; the runs play it with the game's --level).
        std::string path;
        /// The designers' name of the level.
        std::string name;
        bool valid = false;
        /// Why the file is refused (the game's own message, or the check's).
        std::string error;
        /// Facts worth a second look that do not refuse the file.
        std::vector<std::string> warnings;
        float trackLength = 0.0f;
        /// Highest point above the start, and the steepest rise or fall between points (%).
        float climb = 0.0f;
        float steepest = 0.0f;
        std::map<std::string, int> counts;
        /// Every fusion kind a portal of the level offers.
        std::vector<PortalFusion> forms;
        /// The paper walk: the most and the least health at the sprint over every combination.
        Line best, worst;
        uint64_t combinations = 0, surviving = 0;
        bool sampled = false;
        double survivalShare = 0.0;
        /// The choices of the paper walk, the best line's way at each, and the first deadly choices.
        std::vector<PaperWalk::Choice> choices;
        std::vector<int> bestWays;
        std::vector<PaperWalk::Deadly> deadly;
        /// The file as read (the check takes objects out of it for the replays).
        std::shared_ptr<const LevelFile> level;
        /// The runs through the game.
        std::vector<BotRun> autoplay;
        std::vector<BotRun> players;
        /// Why the level fails the check (empty: it passes).
        std::vector<std::string> failures;
    };

    /// Checks one parsed level (the parser already refused what it refuses) and walks it on
    /// paper from the game's start health.
    static Report Examine(const LevelFile& level, int number);
    /// Every LevelN.json of the folder in number order, each parsed and examined; a gap in the
    /// numbers is reported as a refused level, because the game's cycle stops there.
    static std::vector<Report> ExamineFolder(const std::string& folder);
    /// The given files, each numbered from its name (LevelN.json) or else by its place.
    static std::vector<Report> ExamineFiles(const std::vector<std::string>& files);
    /// Plays every valid level through `game`, each run in its own headless process (started
    /// through ChildProcess) playing the examined file with `--level`, as that level's number,
    /// from a fresh data folder under workDir, at most `parallel` at a time: the
    /// autopilot once per seed, and each baseline player (with `randomPlayers` random ones).
    /// Fills each report's autoplay and players lists. `progress` (may be empty) is called
    /// after each run with the runs done and the runs in all. False (with a message) when a
    /// run could not be started.
    static bool Play(const std::string& game, std::vector<Report>& reports,
                     const std::vector<unsigned long long>& seeds, int randomPlayers, const std::string& workDir,
                     int parallel, const std::function<void(size_t, size_t)>& progress, std::string& error);
    /// The object of `level` a run that ended at `distance`, `lateral` ran into: a hazard whose
    /// length and width hold that place, else the nearest object that changes health just
    /// behind it; -1 when none.
    static int KillerAt(const LevelFile& level, float distance, float lateral);
    /// How a level opens: the kinds of its objects other than decorations in the first
    /// kOpeningLength units, in distance order, each with its lane (L, C or R by the sign of its
    /// offset, C within kCentreBand of the middle). Distances and settings do not count, so two
    /// levels with the same key open the same way for a player, however their numbers differ.
    static std::string Opening(const LevelFile& level);
    static constexpr float kOpeningLength = 60.0f, kCentreBand = 0.5f;
    /// Applies the failure rules to every report (fills failures).
    static void Judge(std::vector<Report>& reports);
    /// The reports as text for a terminal, one block per level and a closing table.
    static std::string Format(const std::vector<Report>& reports);
    static nlohmann::json ToJson(const std::vector<Report>& reports);
    /// True when every level is valid and none fails the check.
    static bool AllGood(const std::vector<Report>& reports);
    /// The command: checks the files given to --check-levels (anywhere), or else every shipped
    /// level; prints the reports, writes --report FILE as JSON when given; --seed N plays
    /// that seed only (default seeds 1 to 5); --data-dir DIR keeps the runs in DIR/check-levels
    /// (replaced on every check). Returns the exit status: 0 when all is good, 1 when a level
    /// is refused or fails, 2 when the check itself could not run.
    static int Run(const Options& options);

    /// The autopilot's run from the start tap to the end must last this long.
    static constexpr double kShortestRun = 30.0, kLongestRun = 60.0;
    /// The sprint's tap rates played, taps a second.
    static constexpr int kSprintRates[] = {0, 3, 10};
};
