#include "LevelObjectKinds.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {
std::map<std::string, LevelObjectKinds::Kind>& table() {
    static std::map<std::string, LevelObjectKinds::Kind> t;
    return t;
}
}  // namespace

void LevelObjectPlacement::PlaceOnTrack(GameObject& object) const {
    object.transform()->SetPositionAndRotation(position, rotation);
}

void LevelObjectKinds::Register(const std::string& kind, Factory build, Check check) {
    table()[kind] = Kind{kind, std::move(build), std::move(check)};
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
