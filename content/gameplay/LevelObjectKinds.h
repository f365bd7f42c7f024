#pragma once
// The kinds of objects a level file can place along its track ("gate_pair", "portal", "human",
// "tackle_start", ...). Each kind is described once, by the content file that owns it, in a
// LevelObjectDescriptor: its settings with their defaults (the fields' initial values of the
// settings struct S), the reader that checks each field, a check against the level it stands
// in, the builder, and - where the kind touches health - what meeting it does to a runner.
// The loader reads each object's settings once, into S, and keeps that record with the object
// (LevelFile::Object); the builder, the paper walk, `--check-levels` and the autopilot take it.
// The records are named structs of the game (game/track/TrackObjectSettings.h,
// game/environment/EnvironmentObjectSettings.h), so whatever needs a kind's field reads it by type:
//
//     struct SpikeSettings { float length = 3.0f; };
//     LevelObjectDescriptor<SpikeSettings> spikes;
//     spikes.name = "spikes";
//     spikes.read = [](LevelSettings& s, SpikeSettings& v) { v.length = s.Number("length", v.length, 1, 20); };
//     spikes.build = [](const SpikeSettings& v, const LevelObjectPlacement& at) -> std::string { ... };
//     spikes.meet = [](const SpikeSettings& v, int, PaperRun& run) { run.Spikes(v.length); };
//     LevelObjectKinds::Register(spikes);
//
// Messages name the field ("settings.value: expected an integer"); the loader prefixes the file
// and the object.
#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LevelObjectPlacement.h"
#include "LevelSettings.h"
#include "game/gameplay/RoadRules.h"

class PaperRun;

/// What a kind's check may need to know of the level around the object.
struct LevelObjectContext {
    float roadWidth = RoadRules::kDefaultWidth;
    float offset = 0.0f;
};

/// One object read from its settings, ready to be met on paper, any number of times.
struct LevelObjectEncounter {
    /// The ways a runner can take past it: 1 for most kinds, 2 for a gate pair (left, right) or a
    /// lone gate (through it, beside it), one per gate for a portal.
    int ways = 1;
    /// What passing it the given way does to the runner; empty for kinds that change no number.
    std::function<void(int way, PaperRun& run)> meet;
    /// A short name of a way, for reports ("left +10").
    std::function<std::string(int way)> wayName;
};

/// One kind's description; S is its settings, with the defaults as initial values.
template <class S>
struct LevelObjectDescriptor {
    std::string name;
    /// Reads every field into v (which starts with the defaults); problems are kept by s.
    std::function<void(LevelSettings& s, S& v)> read;
    /// Checks the read settings against the level they stand in (optional).
    std::function<void(LevelSettings& s, const S& v, const LevelObjectContext& level)> fits;
    /// Builds one object under at.levelRoot; returns "" or what is missing.
    std::function<std::string(const S& v, const LevelObjectPlacement& at)> build;
    /// The ways past it (optional; 1).
    std::function<int(const S& v)> ways;
    /// The effect on a runner who passes it the given way (optional: no effect).
    std::function<void(const S& v, int way, PaperRun& run)> meet;
    std::function<std::string(const S& v, int way)> wayName;
};

class LevelObjectKinds {
public:
    /// Reads settings into record - the kind's typed record, its descriptor's S - and, when level
    /// is given, checks them against the level around the object; returns "" or a message naming
    /// the field. The record is filled even when a field is refused (what was read, defaults for
    /// the rest). The loader calls it once per object; the builder and the preparation take the
    /// record it made.
    using Read =
        std::function<std::string(const nlohmann::json& settings, const LevelObjectContext* level, std::any& record)>;
    /// Builds one object under at.levelRoot from its record; returns "" or a message naming the bad field.
    using Factory = std::function<std::string(const std::any& record, const LevelObjectPlacement& at)>;
    /// What meeting the object does on paper, from its record.
    using Prepare = std::function<LevelObjectEncounter(const std::any& record)>;

    struct Kind {
        std::string name;
        Read read;
        Factory build;
        Prepare prepare;
    };

    /// Registers (or replaces) a kind from its descriptor.
    template <class S>
    static void Register(const LevelObjectDescriptor<S>& d);
    /// Registers (or replaces) a kind by its parts, taking its settings as written (its record is
    /// the settings object itself); check may take no level.
    static void Register(
        const std::string& kind,
        std::function<std::string(const nlohmann::json& settings, const LevelObjectPlacement& at)> build,
        std::function<std::string(const nlohmann::json&)> check = nullptr);
    static void Register(Kind kind);
    /// The kind, or nullptr when none is registered under that name.
    static const Kind* Find(const std::string& kind);
    /// Every registered kind name, sorted.
    static std::vector<std::string> Names();
    /// Forgets every kind (between tests).
    static void Clear();
};

template <class S>
void LevelObjectKinds::Register(const LevelObjectDescriptor<S>& d) {
    auto desc = std::make_shared<const LevelObjectDescriptor<S>>(d);
    Kind k;
    k.name = d.name;
    k.read = [desc](const nlohmann::json& settings, const LevelObjectContext* level, std::any& record) {
        S v{};
        LevelSettings s(settings);
        if (desc->read) desc->read(s, v);
        s.RefuseUnread();
        if (s.ok() && level && desc->fits) desc->fits(s, v, *level);
        record = std::move(v);
        return s.error();
    };
    k.build = [desc](const std::any& record, const LevelObjectPlacement& at) -> std::string {
        const S* v = std::any_cast<S>(&record);
        if (!v) return "settings: not read by the \"" + desc->name + "\" kind";
        return desc->build ? desc->build(*v, at) : std::string();
    };
    k.prepare = [desc](const std::any& record) {
        LevelObjectEncounter e;
        const S* found = std::any_cast<S>(&record);
        if (!found) return e;
        const S v = *found;
        e.ways = desc->ways ? std::max(desc->ways(v), 1) : 1;
        if (desc->meet) e.meet = [desc, v](int way, PaperRun& run) { desc->meet(v, way, run); };
        if (desc->wayName) e.wayName = [desc, v](int way) { return desc->wayName(v, way); };
        return e;
    };
    Register(std::move(k));
}
