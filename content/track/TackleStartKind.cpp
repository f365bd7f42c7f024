/*
 * Registers the level object that starts the sprint, as a descriptor of three steps: read takes
 * the settings within their ranges, fits checks them against the road, and build creates the
 * trigger. Entering the trigger calls TackleMode on the current player.
 */
#include "TackleStartKind.h"

#include <cmath>
#include <sstream>

#include "content/gameplay/LevelObjectKinds.h"
#include "content/gameplay/LevelSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/PlayerScript.h"
#include "game/gameplay/RoadRules.h"
#include "game/gameplay/TackleTrigger.h"
#include "game/track/TrackObjectSettings.h"

using engine::BoxCollider;
using engine::GameObject;

namespace {
// Stream formatting keeps messages short: 14 prints as "14", where std::to_string would give
// "14.000000".
std::string Num(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}
}  // namespace

void TackleStartKind::Register() {
    LevelObjectDescriptor<TackleStartSettings> start;
    start.name = "tackle_start";
    start.read = [](LevelSettings& s, TackleStartSettings& v) {
        v.width = s.Number("width", v.width, 2.0f, 60.0f);
        v.depth = s.Number("depth", v.depth, 0.2f, 10.0f);
    };
    // The road holds the character anywhere across it, so a trigger that leaves part of the road
    // uncovered lets a runner slip past the sprint, and the level would never end.
    start.fits = [](LevelSettings& s, const TackleStartSettings& v, const LevelObjectContext& level) {
        // The trigger's edges across the track. Width 14 at offset 1 covers -6 to 8, so it fails
        // as soon as half exceeds 6, although the same width centred would reach 7 on both sides.
        const float left = level.offset - v.width * 0.5f, right = level.offset + v.width * 0.5f;
        const float half = RoadRules::Limit(level.roadWidth, 0.0f);
        if (left > -half || right < half)
            s.Fail("width", "the trigger must span the road (" + Num(level.roadWidth) + " units wide), got " +
                                Num(v.width) + (level.offset != 0.0f ? " at offset " + Num(level.offset) : ""));
    };
    start.build = [](const TackleStartSettings& v, const LevelObjectPlacement& at) -> std::string {
        GameObject* go = GameObject::Create("TackleStart", at.levelRoot);
        at.PlaceOnTrack(*go);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        // Centre 2 with height 4 makes the box stand on the track, from 0 to 4.
        box->SetCenter({0, 2.0f, 0});
        box->SetSize({v.width, 4.0f, v.depth});
        auto* trigger = go->AddComponent<TackleTrigger>();
        // The player is looked up on entry rather than captured here, so the level can be built
        // before a player exists.
        trigger->onEnter.AddListener([] {
            if (PlayerScript* p = PlayerScript::scr.get()) p->TackleMode();
        });
        return {};
    };
    LevelObjectKinds::Register(start);
}
