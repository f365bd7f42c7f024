#pragma once
// One level as its file holds it (assets/levels/LevelN.json): the track's control points and
// the objects placed along it. Parse validates the whole file - structure, numbers, the track,
// every object's kind and, where the kind offers a check, its settings - and refuses it with
// one message that names the file and the field. See assets/levels/README.md.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"

class LevelFile {
public:
    /// One entry of "objects".
    struct Object {
        std::string kind;
        float distance = 0.0f;
        float offset = 0.0f;
        /// The kind's own settings (an object; empty when the file gives none).
        nlohmann::json settings = nlohmann::json::object();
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
    float roadWidth = 8.0f;
    /// Length of the track in world units (from the points).
    float trackLength = 0.0f;
    std::vector<Object> objects;

    /// Parses and validates text; on failure returns false with "<file>: <field>: <why>".
    static bool Parse(const std::string& text, const std::string& fileName, LevelFile& out, std::string& error);
    /// Reads the file at path and parses it (the file name in messages is the path's last part).
    static bool Load(const std::string& path, LevelFile& out, std::string& error);
};
