/*
 * Turns a theme's JSON text into a LevelTheme and writes its colours into the game's shared
 * materials, fog and zones. Find checks the name, reads the file, hands its text to Parse and
 * keeps the result; Parse starts from the default colours and overwrites the ones the file names.
 * Both leave the caller's theme untouched on failure. Apply then pushes the values out, and needs
 * a live zone changer for the sky to follow.
 */
#include "LevelTheme.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "EnvironmentLook.h"
#include "content/AssetsFolder.h"
#include "content/gameplay/RunLook.h"
#include "content/track/TrackLook.h"
#include "engine/math/Rgba.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/environment/ZoneChanger.h"

using engine::RenderSettings;
using engine::Rgba;

namespace {
using json = nlohmann::json;

// Accepts three or four numbers. With three, the alpha already in out stays, so a haze given as
// [1, 1, 1] keeps its default 0.6. out is written only after every element has passed.
bool ReadColour(const json& v, Rgba& out) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    float c[4] = {0, 0, 0, out.a};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        double d = v[i].get<double>();
        if (!(d >= 0.0 && d <= 1.0)) return false;
        c[i] = static_cast<float>(d);
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}
}  // namespace

// Neither '.' nor '/' is accepted, so the path Find builds from the name stays inside the themes
// folder.
bool LevelTheme::ValidName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
    return true;
}

bool LevelTheme::Parse(const std::string& text, const std::string& fileName, LevelTheme& out, std::string& error) {
    auto fail = [&](const std::string& field, const std::string& why) {
        error = fileName + ": " + field + ": " + why;
        return false;
    };
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("(file)", "expected a JSON object of colours");
    LevelTheme theme;
    // "themes/dusk.json" becomes "themes/dusk" here, which is why Find sets the bare name
    // afterwards.
    theme.name = fileName.substr(0, fileName.rfind('.'));
    // The pointers aim into the local theme; a new colour needs a row here, or its key is
    // rejected.
    struct Field {
        const char* key;
        Rgba* colour;
    } fields[] = {
        {"skyTop", &theme.skyTop},       {"skyHorizon", &theme.skyHorizon},
        {"skyBottom", &theme.skyBottom}, {"fog", &theme.fog},
        {"haze", &theme.haze},           {"ground", &theme.ground},
        {"road", &theme.road},           {"kerb", &theme.kerb},
        {"endRoad", &theme.endRoad},     {"building", &theme.building},
        {"props", &theme.props},
    };
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.key().empty() && it.key()[0] == '_') continue;
        Field* f = nullptr;
        for (Field& candidate : fields)
            if (it.key() == candidate.key) f = &candidate;
        if (!f) return fail(it.key(), "unknown field (comments start with \"_\")");
        if (!ReadColour(it.value(), *f->colour))
            return fail(it.key(), "expected a colour: [r, g, b] or [r, g, b, a], each from 0 to 1");
    }
    out = theme;
    return true;
}

bool LevelTheme::Find(const std::string& name, LevelTheme& out, std::string& error) {
    // Only successful reads are kept: a failed name is tried again on the next call, while edits
    // to a file already read go unnoticed.
    static std::map<std::string, LevelTheme> read;
    if (auto it = read.find(name); it != read.end()) {
        out = it->second;
        return true;
    }
    const std::string file = name + ".json";
    if (!ValidName(name)) {
        error = "theme: \"" + name + "\" is not a theme name (lower-case letters, digits, '-' and '_')";
        return false;
    }
    std::ifstream in(AssetsFolder() + "/themes/" + file, std::ios::binary);
    if (!in) {
        error = "theme: no theme file themes/" + file;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    LevelTheme theme;
    if (!Parse(text.str(), "themes/" + file, theme, error)) {
        error = "theme: " + error;
        return false;
    }
    theme.name = name;
    read[name] = theme;
    out = theme;
    return true;
}

void LevelTheme::Apply() const {
    RunLook::Road()->color = road;
    RunLook::Kerb()->color = kerb;
    RunLook::EndRoad()->color = endRoad;
    EnvironmentLook::CloudMaterial()->color = ground;
    EnvironmentLook::DecorationMaterial()->color = props;
    for (const auto& m : TrackLook::BuildingMaterials())
        if (m) m->color = building;
    TrackLook::VerticalFog()->color = haze;
    RenderSettings::fogColor = fog;
    // Without a zone changer the materials and fog are still recoloured, but no sky is.
    ZoneChanger* zc = ZoneChanger::scr.get();
    if (!zc) return;
    // Every zone fades in from the theme's sky; the normal zone is the theme itself.
    for (ZoneChanger::ColorZone& z : zc->zones) {
        if (!z.sky) continue;
        z.sky->SetColor("_TopColor", skyTop);
        z.sky->SetColor("_HorizonColor", skyHorizon);
        z.sky->SetColor("_BottomColor", skyBottom);
        if (z.zone != ZoneChanger::Zone::Normal) continue;
        z.sky->SetColor("_TopColor2", skyTop);
        z.sky->SetColor("_HorizonColor2", skyHorizon);
        z.sky->SetColor("_BottomColor2", skyBottom);
        z.fogColor = fog;
        z.vertFogColor = haze;
        z.c = building;
    }
    zc->preVertFogColor = {haze.r, haze.g, haze.b, 0.0f};
    // Comes last because the zones must hold the new colours before the switch.
    zc->ChangeZone(ZoneChanger::Zone::Normal, true);
}
