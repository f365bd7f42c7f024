#pragma once
// The level-file kinds of the track objects ("gate", "gate_pair", "portal", "human",
// "building", "spikes", "mine", "powerup", "magnet"), registered with LevelObjectKinds. Their
// settings are read into the records of game/track/TrackObjectSettings.h and documented in
// assets/levels/README.md.
#include <string>

#include "game/track/MulScript.h"

class TrackKinds {
public:
    /// Registers every kind; the templates must be registered too (TrackTemplates::Register).
    static void Register();

    /// Reads a gate written as its label: "+10", "-5", "x2" (or "*2"), "/2" (or "÷2").
    /// Returns "" or what is wrong with it.
    static std::string ParseGate(const std::string& text, MulScript::Type& type, int& value);
};
