#include "LevelFile.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "LevelLimits.h"
#include "LevelObjectKinds.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Utf8.h"
#include "engine/math/Vec3.h"
#include "engine/spline/SplineCurve.h"
#include "game/environment/EnvironmentObjectSettings.h"
#include "game/track/TrackObjectSettings.h"

using engine::BoundedJson;
using engine::SplineCurve;
using engine::Utf8;
using engine::Vec3;

namespace {
using json = nlohmann::json;

bool IsFiniteNumber(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// Far beyond any track (a long level is a few hundred units), and small enough that lengths
// and distances computed from the points stay finite in floats.
constexpr double kMaxCoordinate = 100000.0;

bool ReadPoint(const json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!IsFiniteNumber(v[i]) || std::fabs(v[i].get<double>()) > kMaxCoordinate) return false;
        out[static_cast<int>(i)] = v[i].get<float>();
    }
    return true;
}

std::string Num(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// Keys starting with "_" are the designers' comments.
bool IsComment(const std::string& key) { return !key.empty() && key[0] == '_'; }

// Sideways reach of an object from the track's centre line; far beyond any road.
constexpr float kMaxOffset = 50.0f;
}  // namespace

bool LevelFile::Load(const std::string& path, LevelFile& out, std::string& error) {
    std::string fileName = Utf8::Valid(std::filesystem::path(path).filename().string());
    std::string text, why;
    // Read bounded: a directory, FIFO, device or symlink loop named LevelN.json is refused
    // here, as is a file beyond the size limit, before a byte of it is parsed.
    if (!BoundedJson::ReadFile(path, LevelLimits::kMaxFileBytes, text, why)) {
        error = fileName + ": (file): " + why;
        return false;
    }
    if (!Parse(text, fileName, out, error)) return false;
    if (std::string why = PlayableWhy(out); !why.empty()) {
        error = Utf8::Valid(fileName + ": " + why);
        return false;
    }
    return true;
}

namespace {
// How far along the track the character's body reaches while it waits for the start tap
// (its capsule's radius is 0.6), with a margin for the first step's contacts.
constexpr float kStartReach = 2.0f;
// Half the width the character stands in at the start, on the centre line.
constexpr float kStartHalfWidth = 0.6f;

struct Footprint {
    float halfLength = 0.0f;  // along the track, about its distance
    float halfWidth = 0.0f;   // across, about its offset; < 0 fills the road
};

// What a runner standing at the start could touch before the start tap: everything that hurts
// (or, for gates, changes health out of sight). Kinds not listed touch nothing that matters.
bool StartFootprint(const LevelFile::Object& o, Footprint& f) {
    if (o.kind == "mine") {
        f = {0.7f, 0.7f};
    } else if (o.kind == "spikes") {
        f = {o.SettingsAs<SpikeSettings>().length * 0.5f, -1.0f};
    } else if (o.kind == "water") {
        const WaterSettings water = o.SettingsAs<WaterSettings>();
        f = {water.length * 0.5f, water.width * 0.5f};
    } else if (o.kind == "building") {
        f = {2.2f, static_cast<float>(o.SettingsAs<BuildingSettings>().count) * 2.0f};
    } else if (o.kind == "gate") {
        f = {0.5f, 2.0f};
    } else if (o.kind == "gate_pair") {
        f = {0.5f, -1.0f};
    } else {
        return false;
    }
    return true;
}
}  // namespace

std::string LevelFile::PlayableWhy(const LevelFile& level) {
    int sprints = 0;
    for (size_t i = 0; i < level.objects.size(); ++i) {
        const Object& o = level.objects[i];
        if (o.kind == "tackle_start") ++sprints;
        Footprint f;
        if (!StartFootprint(o, f)) continue;
        const bool across = f.halfWidth < 0.0f || std::fabs(o.offset) < f.halfWidth + kStartHalfWidth;
        if (across && o.distance - f.halfLength < kStartReach)
            return "objects[" + std::to_string(i) + "].distance: the " + o.kind + " at " + Num(o.distance) +
                   " reaches the start, where the character waits for the start tap; it must begin at least " +
                   Num(kStartReach) + " units along the track";
    }
    if (sprints == 0) return "objects: no \"tackle_start\"; the sprint never begins and the level cannot end";
    if (sprints > 1)
        return "objects: " + std::to_string(sprints) + " \"tackle_start\" objects; a level has exactly one";
    return {};
}

namespace {
// Parse's steps. Each returns "" or "<field>: <why>"; Parse puts the file name in front.
using Why = std::string;

Why Field(const std::string& field, const std::string& why) { return field + ": " + why; }

Why ReadDocument(const std::string& text, json& doc) {
    // Size, nesting and counts first, so a file far too large is refused in bounded time and
    // memory, before a single object is read.
    if (Why why = LevelLimits::CheckSize(text.size()); !why.empty()) return Field("(file)", why);
    // Strict: a key written twice or a NUL byte is a damaged or mistyped file, never a level.
    if (Why why; !BoundedJson::ParseStrict(text, doc, why)) {
        const bool placed = why.find(": is written twice") != std::string::npos;
        return placed ? why : Field("(file)", why);
    }
    if (!doc.is_object()) return Field("(file)", "expected an object with \"points\" and \"objects\"");
    return LevelLimits::Check(doc);
}

Why ReadHeader(const json& doc, LevelFile& level) {
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        if (IsComment(key) || key == "name" || key == "points" || key == "objects" || key == "roadWidth" ||
            key == "theme")
            continue;
        return Field(key, "unknown field (comments start with \"_\")");
    }
    if (doc.contains("name")) {
        if (!doc["name"].is_string()) return Field("name", "expected a string");
        level.name = doc["name"].get<std::string>();
    }
    if (doc.contains("theme")) {
        if (!doc["theme"].is_string()) return Field("theme", "expected the name of a theme file");
        level.theme = doc["theme"].get<std::string>();
    }
    if (doc.contains("roadWidth")) {
        const json& w = doc["roadWidth"];
        if (!IsFiniteNumber(w) || w.get<double>() < 2.0 || w.get<double>() > 40.0)
            return Field("roadWidth", "expected a number from 2 to 40");
        level.roadWidth = w.get<float>();
    }
    return {};
}

Why ReadPoints(const json& doc, LevelFile& level) {
    if (!doc.contains("points")) return Field("points", "missing");
    const json& points = doc["points"];
    if (!points.is_array()) return Field("points", "expected an array of [x, y, z] positions");
    if (points.size() < 2) return Field("points", "expected at least two points, got " + std::to_string(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        std::string field = "points[" + std::to_string(i) + "]";
        Vec3 p;
        if (!ReadPoint(points[i], p))
            return Field(field, "expected three numbers [x, y, z], each from -" + Num(kMaxCoordinate) + " to " +
                                    Num(kMaxCoordinate));
        if (i == 0 && p != Vec3::zero())
            return Field(field, "the track must start at [0, 0, 0], where the character stands");
        if (i > 0 && (p - level.points.back()).magnitude() < 0.5f)
            return Field(field, "less than 0.5 units from the point before");
        level.points.push_back(p);
    }
    SplineCurve curve;
    curve.SetPoints(level.points);
    level.trackLength = curve.CalculateLength();
    return {};
}

// One entry of "objects": where it stands, and its settings as its kind's descriptor reads them.
Why ReadObject(const json& o, const std::string& at, const LevelFile& level, LevelFile::Object& obj) {
    if (!o.is_object()) return Field(at, "expected an object with \"kind\", \"distance\" and \"offset\"");
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string& key = it.key();
        if (IsComment(key) || key == "kind" || key == "distance" || key == "offset" || key == "settings") continue;
        return Field(at + "." + key, "unknown field");
    }
    if (!o.contains("kind") || !o["kind"].is_string()) return Field(at + ".kind", "expected the kind's name");
    obj.kind = o["kind"].get<std::string>();
    const LevelObjectKinds::Kind* kind = LevelObjectKinds::Find(obj.kind);
    if (!kind) return Field(at + ".kind", "unknown kind \"" + obj.kind + "\"");

    if (!o.contains("distance") || !IsFiniteNumber(o["distance"]))
        return Field(at + ".distance", "expected a number of units along the track");
    // Compared before the conversion to float: a number beyond float's range has no float.
    const double distance = o["distance"].get<double>();
    if (distance < 0.0 || distance > level.trackLength)
        return Field(at + ".distance", "expected 0 to " + Num(std::floor(level.trackLength * 10) / 10) +
                                           " (the track's length), got " + Num(distance));
    obj.distance = static_cast<float>(distance);

    if (o.contains("offset")) {
        if (!IsFiniteNumber(o["offset"])) return Field(at + ".offset", "expected a number of units across the track");
        const double offset = o["offset"].get<double>();
        if (std::fabs(offset) > kMaxOffset)
            return Field(at + ".offset",
                         "expected -" + Num(kMaxOffset) + " to " + Num(kMaxOffset) + ", got " + Num(offset));
        obj.offset = static_cast<float>(offset);
    }

    static const json kNoSettings = json::object();
    const json* settings = &kNoSettings;
    if (o.contains("settings")) {
        if (!o["settings"].is_object()) return Field(at + ".settings", "expected an object");
        settings = &o["settings"];
    }
    // The one reading of the settings: everything after the loader takes the record made here.
    if (kind->read) {
        LevelObjectContext context;
        context.roadWidth = level.roadWidth;
        context.offset = obj.offset;
        if (std::string why = kind->read(*settings, &context, obj.settings); !why.empty()) return at + "." + why;
    }
    return {};
}

Why ReadObjects(const json& doc, LevelFile& level) {
    if (!doc.contains("objects")) return Field("objects", "missing (use [] for a level without objects)");
    const json& objects = doc["objects"];
    if (!objects.is_array()) return Field("objects", "expected an array");
    for (size_t i = 0; i < objects.size(); ++i) {
        LevelFile::Object obj;
        if (Why why = ReadObject(objects[i], "objects[" + std::to_string(i) + "]", level, obj); !why.empty())
            return why;
        level.objects.push_back(std::move(obj));
    }
    return {};
}
}  // namespace

bool LevelFile::Parse(const std::string& text, const std::string& fileName, LevelFile& out, std::string& error) {
    json doc;
    LevelFile level;
    level.file = fileName;
    Why why = ReadDocument(text, doc);
    if (why.empty()) why = ReadHeader(doc, level);
    if (why.empty()) why = ReadPoints(doc, level);
    if (why.empty()) why = ReadObjects(doc, level);
    if (!why.empty()) {
        // The parser's message can quote any byte of the file.
        error = Utf8::Valid(fileName + ": " + why);
        return false;
    }
    out = std::move(level);
    return true;
}
