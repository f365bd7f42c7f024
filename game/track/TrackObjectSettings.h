#pragma once
// What a level file's "settings" say about each track object, as typed records: read once, when
// the file is loaded, by the kind's descriptor (content/track/TrackKinds, TackleStartKind), and
// from then on shared by everything that acts on the object - the level's builder, the start
// check, the paper walk and the level check. The initial values are the defaults a file may
// leave out; assets/levels/README.md documents the fields.
#include <string>
#include <vector>

#include "MulScript.h"
#include "Sway.h"
#include "game/gameplay/PortalTypes.h"

/// One arithmetic gate: "+10", "-5", "x2", "/2".
struct GateOperation {
    MulScript::Type type = MulScript::Type::Add;
    int value = 10;
    /// The gate as the file writes it ("/2", "*3"), for a designer's messages.
    std::string written = "+10";

    /// The gate as the panel shows it ("x2", "÷2").
    std::string Label() const {
        const char* symbol = MulScript::Symbol(type);
        return std::string(symbol ? symbol : "?") + std::to_string(value);
    }
};

/// "gate": one gate filling half the road.
struct GateSettings {
    GateOperation op;
};

/// "gate_pair": two gates side by side.
struct GatePairSettings {
    GateOperation left{MulScript::Type::Add, 10, "+10"};
    GateOperation right{MulScript::Type::Mul, 2, "x2"};
};

/// "portal": one to three fusion gates across the road.
struct PortalSettings {
    std::vector<PortalFusion> gates{PortalFusion::Fire, PortalFusion::Water};
};

/// "human": a crowd in rows of three.
struct HumanSettings {
    int count = 1;
    float spacing = 1.4f;
};

/// "building": one building, or a pair filling the road; health 0 rolls its height when built.
struct BuildingSettings {
    int health = 0;
    int count = 1;
    Sway sway;
};

/// "spikes": a spike trap across the road.
struct SpikeSettings {
    float length = 3.0f;
    Sway sway;
};

/// "mine": a mine filling a lane.
struct MineSettings {
    Sway sway;
};

/// "powerup": "magnet", or "none" for an empty pick-up.
struct PowerUpSettings {
    std::string type = "magnet";
};

/// "magnet": no settings.
struct MagnetSettings {};

/// "tackle_start": the sprint's trigger, which must span the road.
struct TackleStartSettings {
    float width = 14.0f;
    float depth = 1.0f;
};
