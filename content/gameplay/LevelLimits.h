#pragma once
// How large a level file may be. A designer's level holds a dozen control points, some fifty
// objects and a few dozen humans in about five kilobytes; the limits sit far above that, so no
// real level meets them, and far below what would take the game seconds or gigabytes to build.
// A file over any limit is refused before a single object is read.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

class LevelLimits {
public:
    LevelLimits() = delete;

    static constexpr size_t kMaxFileBytes = 256 * 1024;
    static constexpr size_t kMaxPoints = 256;
    static constexpr size_t kMaxObjects = 1000;
    /// Human figures over all "human" objects (each stands `count` figures, 1 when not given).
    static constexpr long kMaxHumans = 1000;

    /// "" when the parsed file is within the limits, else "<field>: <why>" naming the limit.
    static std::string Check(const nlohmann::json& doc);
    /// "" when a file of this many bytes is within the size limit, else why not ("is N bytes, ...").
    static std::string CheckSize(size_t bytes);
};
