#pragma once
// How large a level file may be. A designer's level holds a dozen control points, some fifty
// objects, a few dozen humans and storeys and one or two portals in about five kilobytes; the
// limits sit far above that, so no real level meets them, and low enough that any level within
// all of them at once is built in well under a second and plays in less than 256 MB. The
// costly objects have limits of their own, from what each takes once built (measured with
// bench/ and `--headless --level`): a building storey about 20 KB (its floor's debris has
// bodies of its own), a portal about 540 KB, a human about 66 KB; every other object 40 KB
// or less. A file over any limit is refused before a single object is read.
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
    static constexpr long kMaxHumans = 300;
    /// Storeys over all buildings: a building has one storey for every 4 health (a random one,
    /// health 0, counts as 59), a pair twice that.
    static constexpr long kMaxStoreys = 2000;
    static constexpr long kHealthPerStorey = 4;
    static constexpr long kMaxPortals = 50;

    /// The storeys of `count` buildings of this health, as the storey limit counts them.
    static long Storeys(long long health, long long count);

    /// "" when the parsed file is within the limits, else "<field>: <why>" naming the limit.
    static std::string Check(const nlohmann::json& doc);
    /// "" when a file of this many bytes is within the size limit, else why not ("is N bytes, ...").
    static std::string CheckSize(size_t bytes);
};
