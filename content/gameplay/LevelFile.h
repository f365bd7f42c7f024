#pragma once
// One level as its file holds it (assets/levels/LevelN.json): the track's control points and
// the objects placed along it. Parse validates the whole file - structure, numbers, the track,
// every object's kind and its settings, read into the kind's typed record - and refuses it with
// one message that names the file and the field. See assets/levels/README.md.
#include <any>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "game/gameplay/RoadRules.h"

using engine::Vec3;

class LevelFile {
public:
    /// One entry of "objects".
    struct Object {
        std::string kind;
        float distance = 0.0f;
        float offset = 0.0f;
        /// The kind's own settings as its descriptor read them, once, when the file was parsed:
        /// its typed record (GateSettings, BuildingSettings, ...; see LevelObjectKinds). The
        /// builder, the start check, the paper walk and the level check all take this record.
        std::any settings;

        /// The record as S; S's defaults when the object's kind keeps another record.
        template <class S>
        S SettingsAs() const {
            const S* s = std::any_cast<S>(&settings);
            return s ? *s : S{};
        }
    };

    /// The file name the level came from ("Level2.json"), for messages.
    std::string file;
    /// Shown to designers only.
    std::string name;
    /// World positions; the first is the origin, where the character stands.
    std::vector<Vec3> points;
    /// The environment's theme (assets/themes/<theme>.json); empty for the default look.
    std::string theme;
    /// Width of the road drawn along the track.
    float roadWidth = RoadRules::kDefaultWidth;
    /// Length of the track in world units (from the points).
    float trackLength = 0.0f;
    std::vector<Object> objects;

    /// Parses and validates text; on failure returns false with "<file>: <field>: <why>".
    static bool Parse(const std::string& text, const std::string& fileName, LevelFile& out, std::string& error);
    /// Reads the file at path, parses it and checks that it can be played (PlayableWhy); the
    /// file name in messages is the path's last part. Every reader of level files - the game's
    /// folder, --level and --check-levels - comes through here, so what one refuses all refuse.
    static bool Load(const std::string& path, LevelFile& out, std::string& error);
    /// "" when a parsed level can be played from start to end, else "<field>: <why>": exactly
    /// one "tackle_start", and nothing that hurts within reach of the character at the start,
    /// where it stands before the start tap.
    static std::string PlayableWhy(const LevelFile& level);
};
