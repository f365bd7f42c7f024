/*
 * ChangeZone only records the start colours and the target; Update then writes the blend into the
 * render settings and shared materials each frame until it is complete.
 */
#include "ZoneChanger.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rgba.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

using engine::RenderSettings;
using engine::Rgba;
using engine::Time;
namespace Mathf = engine::Mathf;

const char* ZoneChanger::ZoneName(Zone z) {
    switch (z) {
        case Zone::Normal:
            return "Normal";
        case Zone::Fire:
            return "Fire";
        case Zone::Erde:
            return "Erde";
        case Zone::Water:
            return "Water";
    }
    return "";
}

void ZoneChanger::NameRecords() {
    for (ColorZone& r : zones) r.n = ZoneName(r.zone);
}

void ZoneChanger::Awake() { scr = this; }

// The shared materials may hold another zone's colours, so the normal look is applied without a
// blend.
void ZoneChanger::Start() { ChangeZone(Zone::Normal, true); }

void ZoneChanger::ChangeZone(Zone z, bool direct) {
    // Every matching record is visited, so with duplicates the last one wins.
    for (const ColorZone& r : zones) {
        if (r.zone != z) continue;
        // Taking the fog colour as it is now lets a change made in mid-blend continue without a
        // jump.
        preFogColor = RenderSettings::fogColor;
        currentZone = r;
        // The first building material supplies the start colour for the whole list; white is used
        // if it is missing.
        preBuildColor = (!r.building.empty() && r.building[0]) ? r.building[0]->color : Rgba::white();
        t = direct ? 1.0f : 0.0f;
        fade = true;
    }
}

void ZoneChanger::Update() {
    if (!fade) return;
    // A frame of 0.1 scaled seconds adds 0.3. A direct change starts at 1, so this one pass writes
    // the end colours and stops.
    t = Mathf::Clamp01(t + 3.0f * Time::deltaTime);
    if (currentZone.sky) {
        RenderSettings::skybox = currentZone.sky;
        currentZone.sky->SetFloat("_Blend", t);
    }
    RenderSettings::fogColor = Rgba::Lerp(preFogColor, currentZone.fogColor, t);
    if (currentZone.matVertFog)
        currentZone.matVertFog->SetColor("_Color", Rgba::Lerp(preVertFogColor, currentZone.vertFogColor, t));
    const Rgba building = Rgba::Lerp(preBuildColor, currentZone.c, t);
    for (const auto& m : currentZone.building)
        if (m) m->SetColor("_Color", building);
    if (t >= 1.0f) fade = false;
}
