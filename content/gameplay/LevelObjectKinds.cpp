/*
 * Keeps one table from kind name to the functions that read and build that kind. Other code fills
 * it through Register, then looks kinds up by the name in a level file; objects must therefore be
 * registered before levels are built.
 */
#include "LevelObjectKinds.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using engine::GameObject;

namespace {
std::map<std::string, LevelObjectKinds::Kind>& table() {
    static std::map<std::string, LevelObjectKinds::Kind> t;
    return t;
}
}  // namespace

void LevelObjectPlacement::PlaceOnTrack(GameObject& object) const {
    object.transform()->SetPositionAndRotation(position, rotation);
}

void LevelObjectKinds::Register(Kind kind) {
    std::string name = kind.name;
    // Registering a name again replaces the earlier entry.
    table()[name] = std::move(kind);
}

void LevelObjectKinds::Register(
    const std::string& kind,
    std::function<std::string(const nlohmann::json& settings, const LevelObjectPlacement& at)> build,
    std::function<std::string(const nlohmann::json&)> check) {
    Kind k;
    k.name = kind;
    k.read = [check = std::move(check)](const nlohmann::json& settings, const LevelObjectContext* level,
                                        std::any& record) {
        record = settings;
        // The check runs only when a level context is passed; without one the settings are stored
        // unchecked and reading succeeds.
        return check && level ? check(settings) : std::string();
    };
    if (build)
        k.build = [build = std::move(build)](const std::any& record, const LevelObjectPlacement& at) {
            // A record that isn't JSON makes the builder receive an empty object, not a null.
            const nlohmann::json* settings = std::any_cast<nlohmann::json>(&record);
            return build(settings ? *settings : nlohmann::json::object(), at);
        };
    Register(std::move(k));
}

const LevelObjectKinds::Kind* LevelObjectKinds::Find(const std::string& kind) {
    auto it = table().find(kind);
    // The pointer goes into the table itself, so Clear makes it invalid.
    return it == table().end() ? nullptr : &it->second;
}

std::vector<std::string> LevelObjectKinds::Names() {
    std::vector<std::string> r;
    for (auto& [k, v] : table()) r.push_back(k);
    return r;
}

void LevelObjectKinds::Clear() { table().clear(); }
