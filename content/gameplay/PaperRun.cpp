#include "PaperRun.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/gameplay/DebugScript.h"
#include "game/gameplay/RunRules.h"
#include "game/track/BuildingScript.h"
#include "game/track/HumanScript.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

PaperRun::PaperRun(int32_t startHealth) { Change(startHealth, "start"); }

PaperRun::PaperRun(int32_t health, float distance) : at_(distance) { Change(health, "start"); }

void PaperRun::RunTo(float distance) {
    if (distance <= at_) return;
    time_ += (distance - at_) / std::max(RunRules::RunSpeed(health_, false), 0.5f);
    at_ = distance;
    EndFeverIfOver();
}

void PaperRun::EndFeverIfOver() {
    if (fever_ && time_ >= feverEnds_) fever_ = false;
}

void PaperRun::Change(int64_t delta, const char* cause) {
    if (!alive()) return;
    int64_t sum = static_cast<int64_t>(health_) + delta;
    health_ = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    CheckStage();
    if (!fever_ && !feverOnce_ && health_ >= RunRules::kFeverHealth) {
        fever_ = feverOnce_ = true;
        feverEnds_ = time_ + RunRules::kFeverSeconds;
        result_.feverAt = at_;
    }
    if (health_ <= 0) {
        result_.survives = false;
        result_.health = health_;
        result_.lostAt = at_;
        result_.lostTo = cause;
    }
}

void PaperRun::Gate(MulScript::Type type, int32_t value, const char* cause) {
    int32_t delta = 0, shown = 0;
    bool plus = false;
    if (MulScript::Apply(type, value, health_, delta, plus, shown)) Change(delta, cause);
}

// The stage rule every health change runs: a new top stage turns the world into the element's
// zone; the same stage changes nothing.
void PaperRun::CheckStage() {
    std::optional<int> s;
    if (health_ >= 0 && health_ < DebugScript::mid)
        s = 0;
    else if (health_ >= DebugScript::mid && health_ < DebugScript::final)
        s = 1;
    else if (health_ >= DebugScript::final)
        s = 2;
    if (!s || s == stage_) return;
    if (*s == 2)
        for (PortalFusion f : forms_)
            if (f != PortalFusion::Human) result_.zones.push_back(f);
    stage_ = s;
}

void PaperRun::Portal(PortalFusion gate) {
    // Passing a gate picks the form's stage by health, without a zone change; the human form
    // starts over at its own health.
    stage_.reset();
    forms_ = {gate};
    if (gate == PortalFusion::Human) {
        Change(static_cast<int64_t>(RunRules::kHumanFormHealth) - health_, "portal");
    } else {
        const int32_t per = RunRules::kHealthPerStage;
        stage_ = health_ >= 2 * per ? 2 : health_ >= per ? 1 : 0;
    }
}

void PaperRun::Building(int32_t height) {
    int32_t left = height > 0 ? height : BuildingScript::kRandomHighest;
    // In fever the whole group bursts on touch.
    if (fever_) return;
    // Blows come faster the longer the character stands there; each is whole frames apart.
    float standing = 0.0f;
    while (left > 0 && alive()) {
        const float wait = std::ceil(RunRules::BlowInterval(standing) / kFrame - 1e-4f) * kFrame;
        standing += wait;
        time_ += wait;
        Change(-1, "building");
        --left;
    }
    EndFeverIfOver();
}

void PaperRun::Spikes(float length) {
    // One point on entering, one more for each interval spent inside, at the slowed speed.
    Change(-1, "spikes");
    const float inside = (length + 1.0f) / std::max(RunRules::RunSpeed(health_, true), 0.5f);
    for (float t = RunRules::kSpikeInterval; t < inside && alive(); t += RunRules::kSpikeInterval) Change(-1, "spikes");
    time_ += inside;
    at_ += length;
    EndFeverIfOver();
}

void PaperRun::Humans(int count) {
    for (int i = count; i > 0 && alive(); --i) Change(HumanScript::kHealth, "human");
}

PaperRun::Result PaperRun::Finish() {
    Result r = result_;
    if (r.survives) {
        r.health = health_;
        r.stage = stage_;
    }
    r.seconds = time_;
    std::sort(r.zones.begin(), r.zones.end());
    r.zones.erase(std::unique(r.zones.begin(), r.zones.end()), r.zones.end());
    return r;
}
