#pragma once
// `valtoris --generate-levels N --out DIR [--seed S] [--first K] [--candidates M] [--data-dir D]`: writes N
// level files, LevelK.json on, each made from sections (LevelSections) and played before it
// is written. The generator proposes candidates from the seed, works each out on paper (the
// survival share in the band, the best line alive, the players who go by position dead on
// paper), plays those that pass through the same check as `--check-levels` (every player,
// every rule), and fills the levels in order from what passes: no two in a row with the same
// signature, no two of the set (the levels before K included) with the same first 60 units,
// each at most 10 points easier than the one before, and the one-step player losing more than
// half of them. It writes DIR/generate-report.json with every candidate and why it was turned
// down, and fails (exit 1) when M candidates do not fill N levels. The same seed, the same
// levels before K and the same game give the same bytes.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "LevelCheck.h"

class LevelGenerator {
public:
    struct Settings {
        int count = 0;
        int first = 13;
        unsigned long long seed = 1;
        /// Candidates tried at most.
        int budget = 0;
        std::string outDir;
        /// Where the candidates and their runs are kept ("": a scratch folder, removed after).
        std::string keepDir;
        /// The game program that plays the candidates.
        std::string game;
        int parallel = 1;
    };

    /// One proposed level, before anything is checked.
    struct Proposal {
        int index = 0;
        std::string signature;
        std::string about;
        nlohmann::ordered_json doc;
    };

    /// The candidate `index` of the seed, as its file would be written.
    static Proposal Propose(unsigned long long seed, int index);
    /// The first 60 units of a level as a key, by the check's rule: two levels with the same key
    /// open the same way.
    static std::string Opening(const LevelFile& level);
    /// The file's text as written: one line per point list and per object.
    static std::string Text(const nlohmann::ordered_json& doc);
    /// The players who go by position (left, right, nearer, missed) on paper, each way of a
    /// choice where its gate stands: the names of those who survive.
    static std::vector<std::string> PaperSurvivors(const LevelFile& level);

    /// Runs the generation; false with a message when the budget runs out first. `report`
    /// gets what was tried either way; `files` the level files to write (name, text).
    static bool Generate(const Settings& s, nlohmann::ordered_json& report,
                         std::vector<std::pair<std::string, std::string>>& files, std::string& error);
    /// The command; returns the exit status (0 done, 1 not filled inside the budget, 2 bad use).
    static int Run(const Options& options);

    /// The band levels past the twelfth sit in.
    static constexpr double kLowestShare = 0.15, kHighestShare = 0.35;
    /// Candidates proposed and played together.
    static constexpr int kBatch = 8;
    /// The numbers the candidates of a batch play under.
    static constexpr int kPlayNumber = 9000;
};
