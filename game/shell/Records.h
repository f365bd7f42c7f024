#pragma once
// The player's records: the best landed multiplier of each level, in a small file of its own
// beside the save ("records.json" in the data folder). The save's layout is fixed, so the
// records never go into it; and the two never touch each other's file: a lost or damaged
// records file is set aside and play goes on with no records, the save as it was.
//
// The file: {"best": {"1": 4.4, "3": 7.8}}, level numbers as keys, multipliers from 1 to 11.
#include <map>
#include <string>

class Records {
public:
    Records() = delete;

    static constexpr const char* kFileName = "/records.json";
    /// The landed multiplier a platform can show at most.
    static constexpr double kMaxMultiplier = 11.0;

    /// The records file of the current data folder.
    static std::string Path();
    /// The best landed multiplier of a level (1-based), 0 when it has none.
    static double Best(int level);
    /// A landing on a platform: keeps the multiplier and writes the file when it beats the
    /// level's best. Returns whether it did.
    static bool Offer(int level, double multiplier);
    /// Whether the latest landing, of this level, beat the best it had before.
    static bool JustBeaten(int level) { return state_.beatenLevel == level; }

    /// The file's text for these records, and the records read from a text; false with the
    /// reason when the text is no records file.
    static std::string Encode(const std::map<int, double>& best);
    static bool Parse(const std::string& text, std::map<int, double>& best, std::string& error);

    /// Forgets what was read, so the next call reads the file again (a new data folder, tests).
    static void Reset();

private:
    static void Load();
    /// What was read and the latest landing; Reset puts it back with `= {}`.
    struct State {
        bool loaded = false;
        std::map<int, double> best;
        int beatenLevel = 0;
    };
    static State state_;
};

inline Records::State Records::state_;
