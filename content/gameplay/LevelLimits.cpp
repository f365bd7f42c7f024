#include "LevelLimits.h"

#include <algorithm>

namespace {
// A setting as the limit counts it: the given integer when it is one within [min, max], else
// the fallback. A bad value is the object reader's to report; here it counts as the value it
// would be at least (or, for a random building, at most).
long long IntegerSetting(const nlohmann::json& o, const char* field, long long fallback, long long min, long long max) {
    auto s = o.find("settings");
    if (s == o.end() || !s->is_object()) return fallback;
    auto v = s->find(field);
    if (v == s->end() || !v->is_number_integer()) return fallback;
    if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(max)) return fallback;
    const long long i = v->get<long long>();
    return i >= min && i <= max ? i : fallback;
}

std::string Over(size_t index, const std::string& field, long long total, const char* what, long long limit) {
    return "objects[" + std::to_string(index) + "]" + field + ": brings the level to " + std::to_string(total) + " " +
           what + ", more than the limit of " + std::to_string(limit) + " for a level";
}
}  // namespace

std::string LevelLimits::CheckSize(size_t bytes) {
    if (bytes <= kMaxFileBytes) return {};
    return "is " + std::to_string(bytes) + " bytes, more than the limit of " + std::to_string(kMaxFileBytes) +
           " for a level file";
}

long LevelLimits::Storeys(long long health, long long count) {
    // A building of health 0 rolls 2 to 59 when it is built: counted at its tallest.
    const long long h = health > 0 ? health : 59;
    return static_cast<long>(count * ((h + kHealthPerStorey - 1) / kHealthPerStorey));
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
    long humans = 0, storeys = 0, portals = 0;
    for (size_t i = 0; i < objects->size(); ++i) {
        const nlohmann::json& o = (*objects)[i];
        if (!o.is_object()) continue;
        auto kind = o.find("kind");
        if (kind == o.end() || !kind->is_string()) continue;
        const std::string& k = kind->get_ref<const std::string&>();
        if (k == "human") {
            humans += static_cast<long>(IntegerSetting(o, "count", 1, 1, 1000));
            if (humans > kMaxHumans) return Over(i, ".settings.count", humans, "humans", kMaxHumans);
        } else if (k == "building") {
            storeys += Storeys(IntegerSetting(o, "health", 0, 0, 200), IntegerSetting(o, "count", 1, 1, 2));
            if (storeys > kMaxStoreys) return Over(i, ".settings.health", storeys, "building storeys", kMaxStoreys);
        } else if (k == "portal") {
            ++portals;
            if (portals > kMaxPortals) return Over(i, "", portals, "portals", kMaxPortals);
        }
    }
    return {};
}
