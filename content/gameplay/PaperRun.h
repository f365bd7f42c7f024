#pragma once
// One run through a level worked out on paper: the character's health, monster stage, fever and
// clock as it meets the objects of a level file in distance order, with the game's own numbers
// (RunRules, the gate arithmetic, the building blows). Each kind's descriptor says what meeting
// it does (LevelObjectKinds); the level check walks every combination of choices with it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/gameplay/PortalTypes.h"
#include "game/track/MulScript.h"

class PaperRun {
public:
    /// What the run came to at the sprint trigger (or where health ran out).
    struct Result {
        /// Health when the sprint starts (or when it ran out).
        int health = 0;
        bool survives = true;
        /// Where health ran out (units along the track) and the kind that took the last of it.
        float lostAt = -1.0f;
        std::string lostTo;
        /// Where health first reached fever; -1 when it never did.
        float feverAt = -1.0f;
        /// Monster stage at the sprint (0 to 2); empty when health ran out.
        std::optional<int> stage;
        /// Element forms whose top stage turned the world into their zone on the way.
        std::vector<PortalFusion> zones;
        /// Seconds of running from the start to the sprint trigger.
        float seconds = 0.0f;
    };

    /// Starts at the level's start with this much health in the human form.
    explicit PaperRun(int32_t startHealth);
    /// Picks a run up part way: `health` in the human form at `distance` along the track, with
    /// the clock at 0 (a bot planning the rest of a level from where it stands).
    PaperRun(int32_t health, float distance);

    bool alive() const { return result_.survives; }
    int32_t health() const { return health_; }
    /// Runs on to `distance` along the track (no effect when already past it).
    void RunTo(float distance);

    /// A change of health by delta, with the stage, fever and death rules the character runs.
    void Change(int64_t delta, const char* cause);
    /// Through an arithmetic gate.
    void Gate(MulScript::Type type, int32_t value, const char* cause);
    /// Through one gate of a portal.
    void Portal(PortalFusion gate);
    /// Stops at a building of `height` health (0: the tallest it can roll) and smashes it.
    void Building(int32_t height);
    /// Through spikes of `length` units.
    void Spikes(float length);
    /// A pickup of `count` humans.
    void Humans(int count);

    Result Finish();

private:
    void EndFeverIfOver();
    void CheckStage();

    int32_t health_ = 0;
    std::optional<int> stage_;
    std::vector<PortalFusion> forms_{PortalFusion::Human};
    bool fever_ = false, feverOnce_ = false;
    float feverEnds_ = 0.0f;
    float at_ = 0.0f, time_ = 0.0f;
    Result result_;
};
