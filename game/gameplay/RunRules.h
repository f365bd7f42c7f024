#pragma once
// The numbers of the run that decide health and time: the character's contacts use them as it
// runs, and the level check and the autopilot use the same ones to work a level out ahead of
// the character. Change a number here and all three follow.
#include <algorithm>
#include <cstdint>

#include "DebugScript.h"
#include "Settings.h"

struct RunRules {
    /// Fever lasts this many seconds of scaled time, once per attempt, from this much health.
    static constexpr float kFeverSeconds = 5.0f;
    static constexpr int32_t kFeverHealth = 100;
    /// The magnet pulls humans this close for this long.
    static constexpr float kMagnetSeconds = 5.0f;
    static constexpr float kMagnetRange = 5.0f;
    static constexpr float kCollectSeconds = 0.4f;
    /// More than this much time inside spikes costs another point (one on entering).
    static constexpr float kSpikeInterval = 0.375f;
    /// A human form always starts over at this health.
    static constexpr int32_t kHumanFormHealth = 5;
    /// Health per monster stage when a portal picks the stage of the new form.
    static constexpr int32_t kHealthPerStage = 25;

    /// Seconds between two blows at a building, after standing there for `standing` seconds.
    static float BlowInterval(float standing) { return std::clamp(0.08f - standing / 15.0f, 0.02f, 0.08f); }

    /// Running speed along the track in units per second: health makes the character faster
    /// on its own; the tuning multiplier only scales the base speed, which spikes slow.
    static float RunSpeed(int32_t health, bool inSpikes) {
        const float base = inSpikes ? Settings::moveSpeed / 1.5f : Settings::moveSpeed;
        return static_cast<float>(health) / 18.0f + base * DebugScript::speed;
    }

    /// Health at the start of a level with the current tuning: a human starting form is reset
    /// to the human form's health and creation then adds `start` (10 with the defaults).
    static int32_t StartHealth() {
        const bool human = DebugScript::startMonster == static_cast<int32_t>(PortalFusion::Human) &&
                           DebugScript::start < DebugScript::mid;
        return (human ? kHumanFormHealth : 0) + DebugScript::start;
    }
};
