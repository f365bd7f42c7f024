#pragma once
// The pieces a generated level is made of. A draft grows section by section along the track:
// each section places its objects from where the last one ended and follows, on paper, the line
// it means a good player to take (the better gate of each pair it places), so the next section
// can pick numbers that make a choice at the health a player really has there. A section names
// itself by a short tag; a level's signature is its sections' tags in order.
//
// Sections: the opening (a portal and mines that end the runs of anyone who does not steer),
// gate pairs and pair runs with every operation, a gauntlet of killing gates whose side changes,
// hazard slaloms with swaying mines and spikes, portals with their forms, crowds and a magnet,
// climbs past buildings, a causeway across water, and a fever rush whose early fever is a trap.
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "content/gameplay/PaperRun.h"

class LevelDraft {
public:
    LevelDraft(unsigned long long seed, float roadWidth);

    float roadWidth;
    /// Where the next section starts, in units along the track.
    float at = 0.0f;
    /// The objects so far, in distance order, as the level file writes them.
    std::vector<nlohmann::ordered_json> objects;
    /// The line the sections mean a good player to take, on paper.
    PaperRun line;
    /// Rises of the track: (distance along, height gained over the next `length` units).
    struct Rise {
        float from, length, height;
    };
    std::vector<Rise> rises;
    std::mt19937_64 random;

    /// A whole number in [lo, hi], a real one in [lo, hi), a coin.
    int Int(int lo, int hi);
    float Real(float lo, float hi);
    bool Coin(double p = 0.5);
    /// How far to one side the line may go: where the autopilot aims at most, just short of the
    /// road's limit for the character, so that the bot that checks the level takes it there.
    float Edge() const;

    /// Places an object; for a choice, `way` is the one the line takes (0: left / through / first gate).
    void Place(const std::string& kind, float distance, float offset, nlohmann::ordered_json settings, int way = 0,
               const std::string& about = "");
    /// A gate pair whose better gate (for the line) is `good`, on the side `goodLeft`.
    void Pair(float distance, const std::string& good, const std::string& other, bool goodLeft);
    /// Health of the line now (after everything placed so far).
    int Health() const { return line.health(); }
};

class LevelSections {
public:
    struct Section {
        /// Its tag in a signature ("slalom", "fever", ...).
        std::string tag;
        /// What it is, for the level's one-line description.
        std::string about;
        /// Places it from draft.at on and moves draft.at past it.
        std::function<void(LevelDraft&)> add;
    };

    /// The opening (variant 0 to Openings() - 1): a portal and mines against the players who do
    /// not steer, each variant with its own kinds and lanes, and the first pair, near 60 units.
    static void Opening(LevelDraft& d, int variant);
    static int Openings();
    /// Every middle section.
    static const std::vector<Section>& All();
    static const Section* Find(const std::string& tag);
    /// The gate label of an operation and value ("+10", "x3", "/2", "-150").
    static std::string Label(char op, int value);
};
