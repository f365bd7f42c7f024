#pragma once
// The kinds of objects a level file can place along its track ("gate_pair", "portal", "human",
// "tackle_start", ...). Each kind is registered once at start-up by the content file that owns
// it, with a factory that builds one object under the level root and, optionally, a check that
// the level validator runs on the object's settings when the file is loaded:
//
//     LevelObjectKinds::Register("spikes",
//         [](const nlohmann::json& settings, const LevelObjectPlacement& at) -> std::string {
//             LevelSettings s(settings);
//             float length = s.Number("length", 4.0f, 0.5f, 40.0f);
//             if (!s.ok()) return s.error();
//             GameObject* go = Instantiate(Resources::Load("Track/Spikes"), at.levelRoot);
//             at.PlaceOnTrack(*go);
//             ...
//             return {};
//         },
//         [](const nlohmann::json& settings) {
//             LevelSettings s(settings);
//             s.Number("length", 4.0f, 0.5f, 40.0f);
//             return s.error();
//         });
//
// Both return an empty string when the settings are good, otherwise one message that names the
// field ("settings.value: expected an integer"); the loader prefixes the file and the object.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LevelObjectPlacement.h"

class LevelObjectKinds {
public:
    /// Builds one object under at.levelRoot; returns "" or a message naming the bad field.
    using Factory = std::function<std::string(const nlohmann::json& settings, const LevelObjectPlacement& at)>;
    /// Checks settings without building anything; returns "" or a message naming the field.
    using Check = std::function<std::string(const nlohmann::json& settings)>;

    struct Kind {
        std::string name;
        Factory build;
        Check check;
    };

    /// Registers (or replaces) a kind. Call from a Register*Templates function.
    static void Register(const std::string& kind, Factory build, Check check = nullptr);
    /// The kind, or nullptr when none is registered under that name.
    static const Kind* Find(const std::string& kind);
    /// Every registered kind name, sorted.
    static std::vector<std::string> Names();
    /// Forgets every kind (between tests).
    static void Clear();
};
