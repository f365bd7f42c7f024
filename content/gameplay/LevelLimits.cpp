/*
 * Refuses oversized level files in two passes: CheckSize takes the byte count before parsing, and
 * Check walks the parsed document, counting points, objects and human figures. Fields that are
 * absent or of the wrong type pass here, because the readers that run afterwards report them.
 */
#include "LevelLimits.h"

std::string LevelLimits::CheckSize(size_t bytes) {
    if (bytes <= kMaxFileBytes) return {};
    return "is " + std::to_string(bytes) + " bytes, more than the limit of " + std::to_string(kMaxFileBytes) +
           " for a level file";
}

std::string LevelLimits::Check(const nlohmann::json& doc) {
    if (!doc.is_object()) return {};
    auto points = doc.find("points");
    if (points != doc.end() && points->is_array() && points->size() > kMaxPoints)
        return "points: " + std::to_string(points->size()) + " points, more than the limit of " +
               std::to_string(kMaxPoints) + " for a level";
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) return {};
    if (objects->size() > kMaxObjects)
        return "objects: " + std::to_string(objects->size()) + " objects, more than the limit of " +
               std::to_string(kMaxObjects) + " for a level";
    long humans = 0;
    for (size_t i = 0; i < objects->size(); ++i) {
        const nlohmann::json& o = (*objects)[i];
        if (!o.is_object()) continue;
        auto kind = o.find("kind");
        if (kind == o.end() || !kind->is_string() || kind->get_ref<const std::string&>() != "human") continue;
        long count = 1;
        // A bad count is the object reader's to report; here it counts as the one figure it
        // would be at least.
        if (auto s = o.find("settings"); s != o.end() && s->is_object())
            if (auto c = s->find("count");
                c != s->end() && c->is_number_integer() && c->get<long long>() >= 1 && c->get<long long>() <= 1000)
                count = static_cast<long>(c->get<long long>());
        humans += count;
        // Tested after each addition, so the message names the object that crosses the limit: 600
        // and then 500 gives 1100, refused at the second. It also keeps the sum small, since one
        // object adds at most 1000.
        if (humans > kMaxHumans)
            return "objects[" + std::to_string(i) + "].settings.count: brings the level to " + std::to_string(humans) +
                   " humans, more than the limit of " + std::to_string(kMaxHumans) + " for a level";
    }
    return {};
}
