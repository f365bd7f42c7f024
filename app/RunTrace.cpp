/*
 * Follows the character frame by frame and turns each finished level into an End. Look first
 * closes any levels newly added to RunRecord, using the samples of earlier frames, and only then
 * samples the current frame, so a new attempt cannot mix into the old one's end. All of it lives
 * in one State shared by Look, Ends and Json. An attempt that starts over without a new record is
 * dropped.
 */
#include "RunTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "engine/core/FindObjects.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineSample.h"
#include "engine/ui/TextMesh.h"
#include "game/gameplay/PlayerScript.h"
#include "game/track/EndEnemy.h"
#include "game/track/EndPlatte.h"
#include "services/RunRecord.h"

using engine::FindObjectsOfType;
using engine::SplineFollower;
using engine::SplineSample;
using engine::Vec3;

namespace {
struct Sample {
    float distance, lateral;
    int health;
};
struct State {
    std::vector<RunTrace::End> ends;
    // Oldest sample first; only a short stretch behind the character is kept.
    std::deque<Sample> recent;
    // The attempt under way.
    RunTrace::End current;
    // How many entries of RunRecord::levels already have their End.
    size_t levelsSeen = 0;
    // Set once the launch speed is taken, so later frames of the flight do not overwrite it.
    bool flying = false;
};
State& state() {
    static State s;
    return s;
}

// strtof stops at the first character that is not part of the number, so "7.8X" gives 7.8; a
// missing or non-numeric label gives 0.
float Label(const EndPlatte& platform) {
    if (platform.txt.empty() || !platform.txt.front()) return 0.0f;
    return std::strtof(platform.txt.front()->text.c_str(), nullptr);
}

// The final platform's label ("7.8X") as a number; when the enemy came to rest without one (on
// a platform it had bounced off before), the farthest platform it touched.
float LandedMultiplier() {
    if (EndPlatte* platform = EndPlatte::platte.get()) return Label(*platform);
    float farthest = 0.0f;
    for (EndPlatte* platform : FindObjectsOfType<EndPlatte>())
        if (platform->counted()) farthest = std::max(farthest, Label(*platform));
    return farthest;
}
}  // namespace

void RunTrace::Look() {
    State& s = state();
    if (RunRecord::levels.size() > s.levelsSeen) {
        // A level ended during the last frame: it ended where the character was last seen.
        for (size_t k = s.levelsSeen; k < RunRecord::levels.size(); ++k) {
            // A copy, so if several records arrived at once each gets the same attempt under its
            // own number.
            End e = s.current;
            e.number = RunRecord::levels[k].number;
            e.multiplier = LandedMultiplier();
            if (!s.recent.empty()) {
                const Sample& last = s.recent.back();
                e.distance = last.distance;
                e.lateral = last.lateral;
                // Stands when no sample lies kBefore back, as in a very short attempt.
                e.healthBefore = last.health;
                // Runs oldest to newest without stopping, so the latest match wins: with the end
                // at 50, samples at 46, 46.9 and 47.4 give the health at 46.9.
                for (const Sample& x : s.recent)
                    if (x.distance <= last.distance - kBefore) e.healthBefore = x.health;
            }
            s.ends.push_back(e);
        }
        s.levelsSeen = RunRecord::levels.size();
        s.recent.clear();
        s.current = End{};
        s.flying = false;
    }
    PlayerScript* p = PlayerScript::scr.get();
    SplineFollower* follower = p ? p->splineFollower.get() : nullptr;
    // Comes after the closing of levels, so an end is recorded even when the character is already
    // gone.
    if (!follower || !p->tr) return;
    const SplineSample& at = follower->result();
    const Sample now{follower->distance(), at.SidewaysOf(p->tr->position()), p->health};
    // A new attempt starts over at the start.
    if (!s.recent.empty() && now.distance + 1.0f < s.recent.back().distance) {
        s.recent.clear();
        s.current = End{};
        s.flying = false;
    }
    if (s.current.sprintHealth < 0 && p->isTackleMode()) s.current.sprintHealth = p->health;
    EndEnemy* enemy = EndEnemy::scr.get();
    if (!s.flying && enemy && enemy->isFlying() && enemy->hip) {
        s.flying = true;
        s.current.launchSpeed = enemy->hip->velocity().magnitude();
    }
    auto& changes = s.current.healthByDistance;
    // The first sample is stored too, giving the starting health. After 2000 entries further
    // changes are dropped.
    if ((changes.empty() || changes.back().second != now.health) && changes.size() < 2000)
        changes.push_back({now.distance, now.health});
    s.recent.push_back(now);
    // Six units are kept, twice what the look back needs. The limit of 600 bounds the queue while
    // the character stands still.
    while (s.recent.size() > 2 && (s.recent.front().distance < now.distance - 2.0f * kBefore || s.recent.size() > 600))
        s.recent.pop_front();
}

// Refers to the live list, which a later Look may extend and move in memory.
const std::vector<RunTrace::End>& RunTrace::Ends() { return state().ends; }

nlohmann::json RunTrace::Json() {
    // Keeps two decimals: 7.456 becomes 7.46.
    auto round = [](float v) { return std::round(v * 100.0f) / 100.0f; };
    nlohmann::json list = nlohmann::json::array();
    for (const End& e : state().ends) {
        nlohmann::json health = nlohmann::json::array();
        for (const auto& [d, h] : e.healthByDistance) health.push_back({round(d), h});
        list.push_back({{"number", e.number},
                        {"distance", round(e.distance)},
                        {"lateral", round(e.lateral)},
                        {"health_before", e.healthBefore},
                        {"sprint_health", e.sprintHealth},
                        {"launch_speed", round(e.launchSpeed)},
                        {"landed_multiplier", round(e.multiplier)},
                        {"health_by_distance", health}});
    }
    return list;
}
