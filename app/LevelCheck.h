#pragma once
// `valtoris --check-levels`: reads every level file, validates it the way the game does, and
// reports on each what a designer wants to know before playing it: the track's length and
// climb, how many objects of each kind stand on it, the health a player reaches at the sprint
// on the better and on the worse gate of every choice, and whether the bot wins the level.
//
// The health lines are worked out on paper from the level file, with the game's own numbers
// (gate maths, stage thresholds, fever, blow and spike timing). Both lines collect every human,
// step around every mine and single building (each leaves half the road free), and pay for what
// fills the road: spikes and two-building groups (one of the pair, from its side). They differ
// only in the choices: the better or the worse gate of each pair, a lone gate taken when it
// helps (best) or when it hurts (worst), and at a portal an element gate (best) or the Human
// gate that sets health back to 5 (worst). A building of random height counts as the tallest
// it can roll.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "content/gameplay/LevelFile.h"
#include "game/gameplay/PortalTypes.h"

class LevelCheck {
public:
    /// One way through a level, from the start to the sprint trigger.
    struct Line {
        /// Health when the sprint starts (or when it ran out).
        int health = 0;
        bool survives = true;
        /// Where health ran out (units along the track) and the kind that took the last of it.
        float lostAt = -1.0f;
        std::string lostTo;
        /// Where health first reached 100 and fever began; -1 when it never did.
        float feverAt = -1.0f;
        /// Monster stage at the sprint (0 to 2); empty when health ran out.
        std::optional<int> stage;
        /// Element forms whose top stage turned the world into their zone on the way.
        std::vector<PortalFusion> zones;
        /// Seconds of running from the start to the sprint trigger.
        float seconds = 0.0f;
    };

    /// One bot run of one level.
    struct BotRun {
        unsigned long long seed = 0;
        /// "win", "lose", or "none" when the run recorded no level (a crash or a stall).
        std::string outcome = "none";
        double seconds = 0.0;
        int finalHealth = 0;
        /// The highest health of the run, and the forms the bot's portal passes gave, in order.
        int peakHealth = 0;
        std::vector<std::string> forms;
    };

    /// What the check found for one level file.
    struct Report {
        int number = 0;
        std::string file;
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
        Line best, worst;
        std::vector<BotRun> autoplay;
    };

    /// Checks one parsed level (the parser already refused what it refuses) and works out its
    /// health lines.
    static Report Examine(const LevelFile& level, int number);
    /// Every LevelN.json of the folder in number order, each parsed and examined; a gap in the
    /// numbers is reported as a refused level, because the game's cycle stops there.
    static std::vector<Report> ExamineFolder(const std::string& folder);
    /// Plays every valid level once per seed with the bot, each in its own headless process of
    /// `game` started at that level from a fresh data folder under workDir; at most `parallel`
    /// at a time. Fills each report's autoplay list. False (with a message) when a run could
    /// not be started.
    static bool Autoplay(const std::string& game, std::vector<Report>& reports,
                         const std::vector<unsigned long long>& seeds, const std::string& workDir, int parallel,
                         std::string& error);
    /// The reports as text for a terminal, one block per level and a closing summary.
    static std::string Format(const std::vector<Report>& reports);
    static nlohmann::json ToJson(const std::vector<Report>& reports);
    /// True when every level is valid and every bot run it holds was won.
    static bool AllGood(const std::vector<Report>& reports);
    /// The command: prints the reports, writes --report FILE as JSON when given; --seed N plays
    /// that seed only (default seeds 1 to 5); --data-dir DIR keeps the bot runs in DIR/check-levels
    /// (replaced on every check). Returns the exit status: 0 when all is good,
    /// 1 when a level is refused or lost, 2 when the check itself could not run.
    static int Run(const Options& options);
};
