/*
 * Teaches the level loader the track's objects: gates, gate pairs, portals, humans, buildings,
 * spikes, mines, power-ups and magnets. Each gets a descriptor whose callbacks read the settings,
 * check where needed that they fit the road, and build the object from a registered template. The
 * ways, meet and wayName callbacks describe the same object to PaperRun, which plays the choices
 * without a scene, so a change to what an object does must be made on both sides. Bad settings are
 * reported through LevelSettings::Fail; build reports by returning a message, empty on success.
 */
#include "TrackKinds.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "TrackTemplates.h"
#include "content/gameplay/LevelObjectKinds.h"
#include "content/gameplay/LevelSettings.h"
#include "content/gameplay/PaperRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "game/gameplay/RoadRules.h"
#include "game/track/BuildingScript.h"
#include "game/track/SwayScript.h"
#include "game/track/TrackObjectSettings.h"

using engine::GameObject;
using engine::Instantiate;
using engine::Quat;
using engine::Resources;
using engine::Transform;

namespace {
using json = nlohmann::json;

// Shared by ReadGate, for a value that is not a string, and ParseGate, for text it cannot read.
const char* kGateHelp = "expected a gate like \"+10\", \"-5\", \"x2\" or \"/2\"";

// Reads a gate field; an absent one keeps the default.
void ReadGate(LevelSettings& s, const std::string& field, GateOperation& g) {
    const json* v = s.Raw(field);
    if (!v) return;
    if (!v->is_string()) {
        s.Fail(field, kGateHelp);
        return;
    }
    const std::string& text = v->get_ref<const std::string&>();
    // ParseGate writes type and value only on success, so a bad gate leaves the previous operation
    // whole. The text as written in the level is stored only then too.
    const std::string why = TrackKinds::ParseGate(text, g.type, g.value);
    if (why.empty())
        g.written = text;
    else
        s.Fail(field, why);
}

// Instantiates a template under the level root and puts it on the track. Returns null if nothing
// was instantiated, which callers turn into the Missing message.
GameObject* Place(const char* path, const LevelObjectPlacement& at) {
    GameObject* go = Instantiate(Resources::Load(path), at.levelRoot);
    if (go) at.PlaceOnTrack(*go);
    return go;
}

std::string Missing(const char* path) { return std::string("template ") + path + " is not registered"; }

// The whole build step for objects that need nothing set after placement.
std::string PlaceOnly(const char* path, const LevelObjectPlacement& at) {
    return Place(path, at) ? std::string() : Missing(path);
}

// ---- sway ----

// "sway": {"amplitude": 1.5, "period": 4, "phase": 0.25}; absent, the object stands still.
void ReadSway(LevelSettings& s, Sway& sway) {
    const json* v = s.Raw("sway");
    if (!v) return;
    if (!v->is_object()) {
        s.Fail("sway", "expected an object like {\"amplitude\": 1.5, \"period\": 4}");
        return;
    }
    // Rejects misspelt keys, which would otherwise be ignored and leave a default in force.
    // rfind('_', 0) looks at position 0 only, so a key that starts with an underscore, such as
    // "_note", passes.
    for (auto it = v->begin(); it != v->end(); ++it)
        if (it.key() != "amplitude" && it.key() != "period" && it.key() != "phase" && it.key().rfind('_', 0) != 0) {
            s.Fail("sway." + it.key(), "unknown field (expected \"amplitude\", \"period\" or \"phase\")");
            return;
        }
    // Reading through a second LevelSettings gives the nested fields the same range checks, but
    // its errors stay in inner and have to be carried over below.
    LevelSettings inner(*v);
    sway.amplitude = inner.Number("amplitude", sway.amplitude, 0.0f, 20.0f);
    // Faster than half a second nobody can time a pass; slower than half a minute it hardly moves.
    sway.period = inner.Number("period", 4.0f, 0.5f, 30.0f);
    sway.phase = inner.Number("phase", sway.phase, 0.0f, 1.0f);
    // inner's message reads "settings.<field>: <why>"; it belongs under "settings.sway.".
    if (!inner.ok()) {
        const std::string& e = inner.error();
        // For "settings.period: why" start is 9 and the colon is at 15, so the field is "period"
        // and the error is filed under "sway.period". This relies on the exact prefix and on ": "
        // following the field name.
        const size_t start = std::string("settings.").size(), colon = e.find(": ");
        s.Fail("sway." + e.substr(start, colon - start), e.substr(colon + 2));
    }
}

// A swinging object must stay on the road at both ends of its swing.
void SwayFits(LevelSettings& s, const Sway& sway, const LevelObjectContext& level) {
    if (sway.still()) return;
    const float half = RoadRules::Limit(level.roadWidth, 0.0f);
    // The farthest reach is the distance from the centre line plus the amplitude: offset -1 with
    // amplitude 1.5 reaches 2.5. The small tolerance lets a swing end exactly on the limit despite
    // float rounding.
    if (std::fabs(level.offset) + sway.amplitude > half + 1e-4f) {
        std::ostringstream o;
        o << "swings off the road: offset " << level.offset << " and amplitude " << sway.amplitude
          << " reach beyond half the road's width (" << half << ")";
        s.Fail("sway.amplitude", o.str());
    }
}

// Puts the swing on a built object; a still one gets nothing.
void AddSway(GameObject& go, const Sway& sway, const LevelObjectPlacement& at) {
    if (sway.still()) return;
    auto* motion = go.AddComponent<SwayScript>();
    motion->sway = sway;
    // The same offset that SwayFits added to the amplitude, so the checked and the built swing
    // start from one value.
    motion->offset = at.offset;
}

// ---- gates ----

void RegisterGates() {
    LevelObjectDescriptor<GateSettings> gate;
    gate.name = "gate";
    gate.read = [](LevelSettings& s, GateSettings& v) { ReadGate(s, "op", v.op); };
    gate.build = [](const GateSettings& v, const LevelObjectPlacement& at) -> std::string {
        GameObject* go = Place("Track/Gate", at);
        if (!go) return Missing("Track/Gate");
        TrackTemplates::SetGate(*go, v.op.type, v.op.value);
        return {};
    };
    // A lone gate fills half the road: through it, or beside it.
    gate.ways = [](const GateSettings&) { return 2; };
    // Way 0 is through the gate and applies its operation; way 1 is beside it and leaves the run
    // unchanged. wayName below must keep this order.
    gate.meet = [](const GateSettings& v, int way, PaperRun& run) {
        if (way == 0) run.Gate(v.op.type, v.op.value, "gate");
    };
    gate.wayName = [](const GateSettings& v, int way) { return (way == 0 ? "through " : "beside ") + v.op.Label(); };
    LevelObjectKinds::Register(gate);

    LevelObjectDescriptor<GatePairSettings> pair;
    pair.name = "gate_pair";
    pair.read = [](LevelSettings& s, GatePairSettings& v) {
        ReadGate(s, "left", v.left);
        ReadGate(s, "right", v.right);
    };
    pair.build = [](const GatePairSettings& v, const LevelObjectPlacement& at) -> std::string {
        GameObject* go = Place("Track/GatePair", at);
        if (!go) return Missing("Track/GatePair");
        // The template's two gates are found by child name, so renaming "Left" or "Right" there
        // would leave that side with the template's own operation.
        if (Transform* l = go->transform()->Find("Left"))
            TrackTemplates::SetGate(*l->gameObject(), v.left.type, v.left.value);
        if (Transform* r = go->transform()->Find("Right"))
            TrackTemplates::SetGate(*r->gameObject(), v.right.type, v.right.value);
        return {};
    };
    pair.ways = [](const GatePairSettings&) { return 2; };
    pair.meet = [](const GatePairSettings& v, int way, PaperRun& run) {
        // Way 0 is the left gate and any other way the right one, matching wayName. Unlike the
        // lone gate, neither way avoids an operation.
        const GateOperation& g = way == 0 ? v.left : v.right;
        run.Gate(g.type, g.value, "gate_pair");
    };
    pair.wayName = [](const GatePairSettings& v, int way) {
        return way == 0 ? "left " + v.left.Label() : "right " + v.right.Label();
    };
    LevelObjectKinds::Register(pair);
}

// ---- portal ----

void ReadPortal(LevelSettings& s, PortalSettings& p) {
    const json* v = s.Raw("gates");
    if (!v) return;
    const char* help = "expected a list of 1 to 3 of \"Human\", \"Fire\", \"Heart\", \"Thunder\", \"Water\"";
    if (!v->is_array() || v->empty() || v->size() > 3) {
        s.Fail("gates", help);
        return;
    }
    // The listed gates replace the default ones instead of joining them. Clearing waits until the
    // list's shape has been checked, so a value of the wrong kind or length keeps the defaults.
    p.gates.clear();
    for (size_t i = 0; i < v->size(); ++i) {
        // Each entry must equal one of the PortalFusion names exactly, including case. Order and
        // duplicates are kept, as the position in the list is the way number used below.
        const json& g = (*v)[i];
        bool found = false;
        if (g.is_string())
            for (int k = 0; k < kPortalFusionCount && !found; ++k)
                if (g.get<std::string>() == PortalFusionName(static_cast<PortalFusion>(k))) {
                    p.gates.push_back(static_cast<PortalFusion>(k));
                    found = true;
                }
        if (!found) {
            // The index in the message counts from 0, so a bad second entry is reported as
            // "gates[1]".
            s.Fail("gates[" + std::to_string(i) + "]", help);
            return;
        }
    }
}

void RegisterPortal() {
    LevelObjectDescriptor<PortalSettings> portal;
    portal.name = "portal";
    portal.read = ReadPortal;
    portal.build = [](const PortalSettings& v, const LevelObjectPlacement& at) -> std::string {
        GameObject* go = Place("Track/Portal", at);
        if (!go) return Missing("Track/Portal");
        TrackTemplates::SetPortal(*go, v.gates);
        return {};
    };
    // One way per gate, with no way past the portal.
    portal.ways = [](const PortalSettings& v) { return static_cast<int>(v.gates.size()); };
    portal.meet = [](const PortalSettings& v, int way, PaperRun& run) {
        if (way >= 0 && way < static_cast<int>(v.gates.size())) run.Portal(v.gates[static_cast<size_t>(way)]);
    };
    // Needs a way in the range that ways gives, 0 to the gate count minus 1.
    portal.wayName = [](const PortalSettings& v, int way) {
        return std::string("portal ") + PortalFusionName(v.gates[static_cast<size_t>(way)]);
    };
    LevelObjectKinds::Register(portal);
}

// ---- humans ----

void RegisterHumans() {
    LevelObjectDescriptor<HumanSettings> human;
    human.name = "human";
    human.read = [](LevelSettings& s, HumanSettings& v) {
        v.count = s.Integer("count", v.count, 1, 30);
        v.spacing = s.Number("spacing", v.spacing, 0.8f, 5.0f);
    };
    human.build = [](const HumanSettings& v, const LevelObjectPlacement& at) -> std::string {
        // A small crowd: rows of three across, each row a step further along the track.
        for (int i = 0; i < v.count; ++i) {
            // Each human is placed at the object's own spot first and then moved to its place in
            // the crowd.
            GameObject* go = Place("Track/Human", at);
            if (!go) return Missing("Track/Human");
            // Human 4 gets row 1 and column 1: one spacing further along, in the middle.
            const int row = i / 3, col = i % 3;
            // Columns 0, 1 and 2 become -1, 0 and +1 spacings. A lone human would land in column
            // 0, left of the middle, so it is centred separately.
            const float across = v.count == 1 ? 0.0f : (static_cast<float>(col) - 1.0f) * v.spacing;
            const float along = static_cast<float>(row) * v.spacing;
            // The offsets follow the track's right and forward directions at this point, so the
            // rows stay square to the track where it bends. All rows use this one sample, so a
            // long crowd extends in a straight line.
            go->transform()->SetPosition(at.position + at.sample.right * across + at.sample.forward * along);
        }
        return {};
    };
    // The paper runner collects every human of the crowd.
    human.meet = [](const HumanSettings& v, int, PaperRun& run) { run.Humans(v.count); };
    LevelObjectKinds::Register(human);
}

// ---- buildings ----

void RegisterBuildings() {
    LevelObjectDescriptor<BuildingSettings> building;
    building.name = "building";
    building.read = [](LevelSettings& s, BuildingSettings& v) {
        v.health = s.Integer("health", v.health, 0, 200);
        v.count = s.Integer("count", v.count, 1, 2);
        // Must come after count is read, because the check below needs both values.
        ReadSway(s, v.sway);
        // A pair fills the road; there is nowhere for it to swing to.
        if (s.ok() && v.count > 1 && !v.sway.still()) s.Fail("sway", "only a single building (count 1) can sway");
    };
    building.fits = [](LevelSettings& s, const BuildingSettings& v, const LevelObjectContext& level) {
        SwayFits(s, v.sway, level);
    };
    building.build = [](const BuildingSettings& v, const LevelObjectPlacement& at) -> std::string {
        // The group object: buildings under one parent burst together during fever.
        GameObject* group = GameObject::Create("BuildingGroup", at.levelRoot);
        // The group takes the place on the track, and the buildings are then set in its local
        // space, so they line up across the road whichever way it faces.
        at.PlaceOnTrack(*group);
        const float step = TrackTemplates::kBuildingScale;
        for (int i = 0; i < v.count; ++i) {
            GameObject* go = Instantiate(Resources::Load("Track/Building"), group->transform());
            if (!go) return Missing("Track/Building");
            // Centres the row on the group: a single building sits at 0, a pair at -0.5 and +0.5
            // steps.
            go->transform()->SetLocalPosition({(static_cast<float>(i) - (v.count - 1) * 0.5f) * step, 0, 0});
            go->transform()->SetLocalRotation(Quat::identity());
            if (auto* bs = go->GetComponent<BuildingScript>()) bs->health = v.health;
            // Has an effect only for a single building, since read refuses a swaying pair.
            AddSway(*go, v.sway, at);
        }
        return {};
    };
    // A single building leaves half the road free; a pair fills it and one of the two has to
    // come down.
    building.meet = [](const BuildingSettings& v, int, PaperRun& run) {
        // The pair costs one building's health, not two, and a single building costs nothing.
        if (v.count >= 2) run.Building(v.health);
    };
    LevelObjectKinds::Register(building);
}

// ---- hazards and power-ups ----

void RegisterHazards() {
    LevelObjectDescriptor<SpikeSettings> spikes;
    spikes.name = "spikes";
    spikes.read = [](LevelSettings& s, SpikeSettings& v) {
        v.length = s.Number("length", v.length, 1.0f, 20.0f);
        ReadSway(s, v.sway);
    };
    spikes.fits = [](LevelSettings& s, const SpikeSettings& v, const LevelObjectContext& level) {
        SwayFits(s, v.sway, level);
    };
    spikes.build = [](const SpikeSettings& v, const LevelObjectPlacement& at) -> std::string {
        GameObject* go = Place("Track/Spikes", at);
        if (!go) return Missing("Track/Spikes");
        // The length is applied as a z scale, so the model and whatever hangs under it stretch
        // along the track while width and height stay as they are in the template.
        go->transform()->SetLocalScale({1, 1, v.length});
        AddSway(*go, v.sway, at);
        return {};
    };
    // Spikes cover the road: every runner pays.
    spikes.meet = [](const SpikeSettings& v, int, PaperRun& run) { run.Spikes(v.length); };
    LevelObjectKinds::Register(spikes);

    // A mine fills a lane; the paper runner steps round it (it costs MineScript::kDamage).
    LevelObjectDescriptor<MineSettings> mine;
    mine.name = "mine";
    mine.read = [](LevelSettings& s, MineSettings& v) { ReadSway(s, v.sway); };
    mine.fits = [](LevelSettings& s, const MineSettings& v, const LevelObjectContext& level) {
        SwayFits(s, v.sway, level);
    };
    mine.build = [](const MineSettings& v, const LevelObjectPlacement& at) -> std::string {
        GameObject* go = Place("Track/Mine", at);
        if (!go) return Missing("Track/Mine");
        AddSway(*go, v.sway, at);
        return {};
    };
    // No ways or meet is set here, so the mine passes no damage to the paper run.
    LevelObjectKinds::Register(mine);
}

void RegisterPowerUps() {
    LevelObjectDescriptor<PowerUpSettings> power;
    power.name = "powerup";
    // Word takes one of the two listed values. "none" selects the plain Track/PowerUp template in
    // build, while "magnet" gives the same object as the "magnet" kind below.
    power.read = [](LevelSettings& s, PowerUpSettings& v) { v.type = s.Word("type", v.type, {"magnet", "none"}); };
    power.build = [](const PowerUpSettings& v, const LevelObjectPlacement& at) {
        return PlaceOnly(v.type == "none" ? "Track/PowerUp" : "Track/Magnet", at);
    };
    LevelObjectKinds::Register(power);

    LevelObjectDescriptor<MagnetSettings> magnet;
    magnet.name = "magnet";
    // No read callback is set, since this kind takes no settings of its own.
    magnet.build = [](const MagnetSettings&, const LevelObjectPlacement& at) { return PlaceOnly("Track/Magnet", at); };
    LevelObjectKinds::Register(magnet);
}
}  // namespace

// Splits a gate's text into a sign and a whole number: "+10" gives Add and 10, "x2" gives Mul and
// 2. Returns an empty string on success or the reason for refusal, in which case type and value
// are untouched.
std::string TrackKinds::ParseGate(const std::string& text, MulScript::Type& type, int& value) {
    // This sign takes two bytes, so it is matched as a prefix; the switch below compares a single
    // char and could not recognise it.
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
    // Digits only, so a second sign, a space or a decimal point is refused. The limit of five
    // digits caps the value at 99999 and keeps std::stoi from throwing on an empty or oversized
    // number.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::string(kGateHelp) + ", got \"" + text + "\"";
    const int v = std::stoi(digits);
    // A division by 0 has no meaning, and huge factors only make numbers nobody can read.
    if (t == MulScript::Type::Div && (v < 1 || v > 100)) return "a divide gate needs 1 to 100, got \"" + text + "\"";
    // Zero is allowed here, unlike for a division, so "x0" is a valid gate. Add and Sub have no
    // limit beyond the five digits.
    if (t == MulScript::Type::Mul && v > 100) return "a multiply gate needs 0 to 100, got \"" + text + "\"";
    // Written only after the last check, which is what lets ReadGate pass in its live settings.
    type = t;
    value = v;
    return {};
}

// Has to run before a level that names these objects is read.
void TrackKinds::Register() {
    RegisterGates();
    RegisterPortal();
    RegisterHumans();
    RegisterBuildings();
    RegisterHazards();
    RegisterPowerUps();
}
