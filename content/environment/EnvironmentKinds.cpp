/*
 * Teaches the level files two kinds of object, water and decoration. Each kind is a descriptor
 * with a name and two callbacks: read fills a settings struct from the level's values, and build
 * turns that struct into an instance of a registered template. Templates are looked up by path
 * only when an object is built.
 */
#include "EnvironmentKinds.h"

#include <string>

#include "EnvironmentTemplates.h"
#include "content/gameplay/LevelObjectKinds.h"
#include "content/gameplay/LevelSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/environment/EnvironmentObjectSettings.h"

using engine::GameObject;
using engine::Instantiate;
using engine::Resources;
using engine::Transform;

namespace {
// Returns null when no instance could be made, which both build callbacks turn into an error text;
// an empty string from them means success.
GameObject* Place(const std::string& path, const LevelObjectPlacement& at) {
    GameObject* go = Instantiate(Resources::Load(path), at.levelRoot);
    if (go) at.PlaceOnTrack(*go);
    return go;
}

// Water drowns the character at once; the paper runner steers round it, like round a mine.
void RegisterWater() {
    LevelObjectDescriptor<WaterSettings> water;
    water.name = "water";
    water.read = [](LevelSettings& s, WaterSettings& v) {
        v.width = s.Number("width", v.width, 1.0f, 100.0f);
        v.length = s.Number("length", v.length, 1.0f, 200.0f);
    };
    water.build = [](const WaterSettings& v, const LevelObjectPlacement& at) -> std::string {
        GameObject* go = Place("Environment/Water", at);
        if (!go) return "template Environment/Water is not registered";
        // Width goes across on x and length along z, while y stays 1, so the size settings leave
        // the height alone.
        go->transform()->SetLocalScale({v.width, 1.0f, v.length});
        return {};
    };
    LevelObjectKinds::Register(water);
}

void RegisterDecoration() {
    LevelObjectDescriptor<DecorationSettings> decoration;
    decoration.name = "decoration";
    decoration.read = [](LevelSettings& s, DecorationSettings& v) {
        // The look is also the last part of the template path: "island" loads
        // "Environment/Decoration/island". A new look therefore needs a template registered under
        // the same name.
        v.look = s.Word("look", v.look, EnvironmentTemplates::DecorationLooks());
        v.scale = s.Number("scale", v.scale, 0.1f, 20.0f);
        v.turn = s.Number("turn", v.turn, -360.0f, 360.0f);
    };
    decoration.build = [](const DecorationSettings& v, const LevelObjectPlacement& at) -> std::string {
        const std::string path = "Environment/Decoration/" + v.look;
        GameObject* go = Place(path, at);
        if (!go) return "template " + path + " is not registered";
        Transform* t = go->transform();
        t->SetLocalScale({v.scale, v.scale, v.scale});
        // Rotate turns the object further from the rotation it already has, so it must follow the
        // placement done in Place.
        if (v.turn != 0.0f) t->Rotate({0, v.turn, 0});
        return {};
    };
    LevelObjectKinds::Register(decoration);
}
}  // namespace

void EnvironmentKinds::Register() {
    RegisterWater();
    RegisterDecoration();
}
