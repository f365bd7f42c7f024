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
    table()[name] = std::move(kind);
}

void LevelObjectKinds::Register(const std::string& kind, Factory build,
                                std::function<std::string(const nlohmann::json&)> check) {
    Kind k;
    k.name = kind;
    k.build = std::move(build);
    if (check)
        k.check = [check = std::move(check)](const nlohmann::json& settings, const LevelObjectContext&) {
            return check(settings);
        };
    Register(std::move(k));
}

const LevelObjectKinds::Kind* LevelObjectKinds::Find(const std::string& kind) {
    auto it = table().find(kind);
    return it == table().end() ? nullptr : &it->second;
}

std::vector<std::string> LevelObjectKinds::Names() {
    std::vector<std::string> r;
    for (auto& [k, v] : table()) r.push_back(k);
    return r;
}

void LevelObjectKinds::Clear() { table().clear(); }
