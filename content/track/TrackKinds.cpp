#include "TrackKinds.h"

#include <vector>

#include "TrackTemplates.h"
#include "content/gameplay/LevelObjectKinds.h"
#include "content/gameplay/LevelSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/track/BuildingScript.h"

namespace {
using json = nlohmann::json;

const char* kGateHelp = "expected a gate like \"+10\", \"-5\", \"x2\" or \"/2\"";

// Reads a gate field; an absent one keeps the fallback.
void ReadGate(LevelSettings& s, const json& settings, const std::string& field, MulScript::Type& type, int& value) {
    if (!s.Has(field)) return;
    const json& v = settings.at(field);
    if (!v.is_string()) {
        s.Fail(field, kGateHelp);
        return;
    }
    const std::string why = TrackKinds::ParseGate(v.get<std::string>(), type, value);
    if (!why.empty()) s.Fail(field, why);
}

GameObject* Place(const char* path, const LevelObjectPlacement& at) {
    GameObject* go = Instantiate(Resources::Load(path), at.levelRoot);
    if (go) at.PlaceOnTrack(*go);
    return go;
}

std::string Missing(const char* path) { return std::string("template ") + path + " is not registered"; }

// ---- gate, gate_pair ----

struct GateSettings {
    MulScript::Type type = MulScript::Type::Add;
    int value = 10;
};

std::string ReadSingleGate(const json& settings, GateSettings& g) {
    LevelSettings s(settings);
    ReadGate(s, settings, "op", g.type, g.value);
    return s.error();
}

struct PairSettings {
    GateSettings left{MulScript::Type::Add, 10};
    GateSettings right{MulScript::Type::Mul, 2};
};

std::string ReadPair(const json& settings, PairSettings& p) {
    LevelSettings s(settings);
    ReadGate(s, settings, "left", p.left.type, p.left.value);
    ReadGate(s, settings, "right", p.right.type, p.right.value);
    return s.error();
}

// ---- portal ----

std::string ReadPortal(const json& settings, std::vector<PortalFusion>& gates) {
    LevelSettings s(settings);
    gates = {PortalFusion::Fire, PortalFusion::Water};
    if (!s.Has("gates")) return s.error();
    const json& v = settings.at("gates");
    const char* help = "expected a list of 1 to 3 of \"Human\", \"Fire\", \"Heart\", \"Thunder\", \"Water\"";
    if (!v.is_array() || v.empty() || v.size() > 3) {
        s.Fail("gates", help);
        return s.error();
    }
    gates.clear();
    for (size_t i = 0; i < v.size(); ++i) {
        bool found = false;
        if (v[i].is_string())
            for (int k = 0; k < kPortalFusionCount && !found; ++k)
                if (v[i].get<std::string>() == PortalFusionName(static_cast<PortalFusion>(k))) {
                    gates.push_back(static_cast<PortalFusion>(k));
                    found = true;
                }
        if (!found) {
            s.Fail("gates[" + std::to_string(i) + "]", help);
            break;
        }
    }
    return s.error();
}

// ---- human ----

struct HumanSettings {
    int count = 1;
    float spacing = 1.4f;
};

std::string ReadHuman(const json& settings, HumanSettings& h) {
    LevelSettings s(settings);
    h.count = s.Integer("count", 1, 1, 30);
    h.spacing = s.Number("spacing", 1.4f, 0.8f, 5.0f);
    return s.error();
}

// ---- building ----

struct BuildingSettings {
    int health = 0;
    int count = 1;
};

std::string ReadBuilding(const json& settings, BuildingSettings& b) {
    LevelSettings s(settings);
    b.health = s.Integer("health", 0, 0, 200);
    b.count = s.Integer("count", 1, 1, 2);
    return s.error();
}

// ---- spikes, powerup ----

std::string ReadSpikes(const json& settings, float& length) {
    LevelSettings s(settings);
    length = s.Number("length", 3.0f, 1.0f, 20.0f);
    return s.error();
}

std::string ReadPowerUp(const json& settings, std::string& type) {
    LevelSettings s(settings);
    type = s.Word("type", "magnet", {"magnet", "none"});
    return s.error();
}

std::string ReadNothing(const json& settings) { return LevelSettings(settings).error(); }
}  // namespace

std::string TrackKinds::ParseGate(const std::string& text, MulScript::Type& type, int& value) {
    static const std::string divide = "\xC3\xB7";
    std::string digits;
    MulScript::Type t;
    if (text.rfind(divide, 0) == 0) {
        t = MulScript::Type::Div;
        digits = text.substr(divide.size());
    } else if (!text.empty()) {
        switch (text[0]) {
            case '+':
                t = MulScript::Type::Add;
                break;
            case '-':
                t = MulScript::Type::Sub;
                break;
            case 'x':
            case 'X':
            case '*':
                t = MulScript::Type::Mul;
                break;
            case '/':
                t = MulScript::Type::Div;
                break;
            default:
                return std::string(kGateHelp) + ", got \"" + text + "\"";
        }
        digits = text.substr(1);
    } else {
        return std::string(kGateHelp) + ", got \"\"";
    }
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::string(kGateHelp) + ", got \"" + text + "\"";
    const int v = std::stoi(digits);
    // A division by 0 has no meaning, and huge factors only make numbers nobody can read.
    if (t == MulScript::Type::Div && (v < 1 || v > 100)) return "a divide gate needs 1 to 100, got \"" + text + "\"";
    if (t == MulScript::Type::Mul && v > 100) return "a multiply gate needs 0 to 100, got \"" + text + "\"";
    type = t;
    value = v;
    return {};
}

void TrackKinds::Register() {
    LevelObjectKinds::Register(
        "gate",
        [](const json& settings, const LevelObjectPlacement& at) -> std::string {
            GateSettings g;
            if (std::string e = ReadSingleGate(settings, g); !e.empty()) return e;
            GameObject* go = Place("Track/Gate", at);
            if (!go) return Missing("Track/Gate");
            TrackTemplates::SetGate(*go, g.type, g.value);
            return {};
        },
        [](const json& settings) {
            GateSettings g;
            return ReadSingleGate(settings, g);
        });

    LevelObjectKinds::Register(
        "gate_pair",
        [](const json& settings, const LevelObjectPlacement& at) -> std::string {
            PairSettings p;
            if (std::string e = ReadPair(settings, p); !e.empty()) return e;
            GameObject* go = Place("Track/GatePair", at);
            if (!go) return Missing("Track/GatePair");
            Transform* l = go->transform()->Find("Left");
            Transform* r = go->transform()->Find("Right");
            if (l) TrackTemplates::SetGate(*l->gameObject(), p.left.type, p.left.value);
            if (r) TrackTemplates::SetGate(*r->gameObject(), p.right.type, p.right.value);
            return {};
        },
        [](const json& settings) {
            PairSettings p;
            return ReadPair(settings, p);
        });

    LevelObjectKinds::Register(
        "portal",
        [](const json& settings, const LevelObjectPlacement& at) -> std::string {
            std::vector<PortalFusion> gates;
            if (std::string e = ReadPortal(settings, gates); !e.empty()) return e;
            GameObject* go = Place("Track/Portal", at);
            if (!go) return Missing("Track/Portal");
            TrackTemplates::SetPortal(*go, gates);
            return {};
        },
        [](const json& settings) {
            std::vector<PortalFusion> gates;
            return ReadPortal(settings, gates);
        });

    LevelObjectKinds::Register(
        "human",
        [](const json& settings, const LevelObjectPlacement& at) -> std::string {
            HumanSettings h;
            if (std::string e = ReadHuman(settings, h); !e.empty()) return e;
            // A small crowd: rows of three across, each row a step further along the track.
            for (int i = 0; i < h.count; ++i) {
                GameObject* go = Place("Track/Human", at);
                if (!go) return Missing("Track/Human");
                const int row = i / 3, col = i % 3;
                const float across = h.count == 1 ? 0.0f : (static_cast<float>(col) - 1.0f) * h.spacing;
                const float along = static_cast<float>(row) * h.spacing;
                go->transform()->SetPosition(at.position + at.sample.right * across + at.sample.forward * along);
            }
            return {};
        },
        [](const json& settings) {
            HumanSettings h;
            return ReadHuman(settings, h);
        });

    LevelObjectKinds::Register(
        "building",
        [](const json& settings, const LevelObjectPlacement& at) -> std::string {
            BuildingSettings b;
            if (std::string e = ReadBuilding(settings, b); !e.empty()) return e;
            // The group object: buildings under one parent burst together during fever.
            GameObject* group = GameObject::Create("BuildingGroup", at.levelRoot);
            at.PlaceOnTrack(*group);
            const float step = TrackTemplates::kBuildingScale;
            for (int i = 0; i < b.count; ++i) {
                GameObject* go = Instantiate(Resources::Load("Track/Building"), group->transform());
                if (!go) return Missing("Track/Building");
                go->transform()->SetLocalPosition({(static_cast<float>(i) - (b.count - 1) * 0.5f) * step, 0, 0});
                go->transform()->SetLocalRotation(Quat::identity());
                if (auto* bs = go->GetComponent<BuildingScript>()) bs->health = b.health;
            }
            return {};
        },
        [](const json& settings) {
            BuildingSettings b;
            return ReadBuilding(settings, b);
        });

    LevelObjectKinds::Register(
        "spikes",
        [](const json& settings, const LevelObjectPlacement& at) -> std::string {
            float length = 3.0f;
            if (std::string e = ReadSpikes(settings, length); !e.empty()) return e;
            GameObject* go = Place("Track/Spikes", at);
            if (!go) return Missing("Track/Spikes");
            go->transform()->SetLocalScale({1, 1, length});
            return {};
        },
        [](const json& settings) {
            float length = 0;
            return ReadSpikes(settings, length);
        });

    LevelObjectKinds::Register(
        "mine",
        [](const json& settings, const LevelObjectPlacement& at) -> std::string {
            if (std::string e = ReadNothing(settings); !e.empty()) return e;
            return Place("Track/Mine", at) ? std::string() : Missing("Track/Mine");
        },
        ReadNothing);

    auto buildPower = [](const std::string& type, const LevelObjectPlacement& at) -> std::string {
        const char* path = type == "none" ? "Track/PowerUp" : "Track/Magnet";
        return Place(path, at) ? std::string() : Missing(path);
    };
    LevelObjectKinds::Register(
        "powerup",
        [buildPower](const json& settings, const LevelObjectPlacement& at) -> std::string {
            std::string type;
            if (std::string e = ReadPowerUp(settings, type); !e.empty()) return e;
            return buildPower(type, at);
        },
        [](const json& settings) {
            std::string type;
            return ReadPowerUp(settings, type);
        });
    LevelObjectKinds::Register(
        "magnet",
        [buildPower](const json& settings, const LevelObjectPlacement& at) -> std::string {
            if (std::string e = ReadNothing(settings); !e.empty()) return e;
            return buildPower("magnet", at);
        },
        ReadNothing);
}
