#include "EnvironmentKinds.h"

#include <string>

#include "EnvironmentTemplates.h"
#include "content/gameplay/LevelObjectKinds.h"
#include "content/gameplay/LevelSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

namespace {
using json = nlohmann::json;

struct WaterSettings {
    float width = 8.0f;
    float length = 10.0f;
};

std::string ReadWater(const json& settings, WaterSettings& w) {
    LevelSettings s(settings);
    w.width = s.Number("width", w.width, 1.0f, 100.0f);
    w.length = s.Number("length", w.length, 1.0f, 200.0f);
    return s.error();
}

struct DecorationSettings {
    std::string look = "tree";
    float scale = 1.0f;
    float turn = 0.0f;
};

std::string ReadDecoration(const json& settings, DecorationSettings& d) {
    LevelSettings s(settings);
    d.look = s.Word("look", d.look, EnvironmentTemplates::DecorationLooks());
    d.scale = s.Number("scale", d.scale, 0.1f, 20.0f);
    d.turn = s.Number("turn", d.turn, -360.0f, 360.0f);
    return s.error();
}

GameObject* Place(const std::string& path, const LevelObjectPlacement& at) {
    GameObject* go = Instantiate(Resources::Load(path), at.levelRoot);
    if (go) at.PlaceOnTrack(*go);
    return go;
}
}  // namespace

void EnvironmentKinds::Register() {
    LevelObjectKinds::Register(
        "water",
        [](const json& settings, const LevelObjectPlacement& at) -> std::string {
            WaterSettings w;
            if (std::string why = ReadWater(settings, w); !why.empty()) return why;
            GameObject* go = Place("Environment/Water", at);
            if (!go) return "template Environment/Water is not registered";
            go->transform()->SetLocalScale({w.width, 1.0f, w.length});
            return {};
        },
        [](const json& settings) {
            WaterSettings w;
            return ReadWater(settings, w);
        });

    LevelObjectKinds::Register(
        "decoration",
        [](const json& settings, const LevelObjectPlacement& at) -> std::string {
            DecorationSettings d;
            if (std::string why = ReadDecoration(settings, d); !why.empty()) return why;
            const std::string path = "Environment/Decoration/" + d.look;
            GameObject* go = Place(path, at);
            if (!go) return "template " + path + " is not registered";
            Transform* t = go->transform();
            t->SetLocalScale({d.scale, d.scale, d.scale});
            if (d.turn != 0.0f) t->Rotate({0, d.turn, 0});
            return {};
        },
        [](const json& settings) {
            DecorationSettings d;
            return ReadDecoration(settings, d);
        });
}
