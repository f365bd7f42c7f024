#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "AutopilotNearest.h"
#include "PaperWalk.h"
#include "content/gameplay/LevelFile.h"
#include "content/gameplay/LevelLibrary.h"
#include "content/gameplay/PaperRun.h"
#include "engine/core/CastMemo.h"
#include "engine/core/Component.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineCurve.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineSample.h"
#include "engine/ui/AlertDialog.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerScript.h"
#include "game/gameplay/PortalTrigger.h"
#include "game/gameplay/RoadRules.h"
#include "game/gameplay/RunRules.h"
#include "game/gameplay/Settings.h"
#include "game/shell/GameScript.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"
#include "game/track/BuildingScript.h"
#include "game/track/EndEnemy.h"
#include "game/track/EndPlatte.h"
#include "game/track/HumanScript.h"
#include "game/track/MineScript.h"
#include "game/track/MulScript.h"
#include "game/track/SpikeScript.h"
#include "game/track/SwayScript.h"
#include "services/RunRecord.h"

using engine::AlertDialog;
using engine::Collider;
using engine::Component;
using engine::EventSystem;
using engine::FindObjectsOfType;
using engine::GameObject;
using engine::InputEvent;
using engine::KeyCode;
using engine::Log;
using engine::RectTransform;
using engine::Ref;
using engine::Rigidbody;
using engine::Scene;
using engine::SceneManager;
using engine::Screen;
using engine::SplineCurve;
using engine::SplineFollower;
using engine::SplineSample;
using engine::Time;
using engine::Vec2;
using engine::Vec3;
namespace Mathf = engine::Mathf;

namespace {
// What the bot knows of one object on the track: where it stands along and across it, measured
// once when the level is up (projecting onto the curve every frame would cost more than the
// game itself).
struct Spot {
    Ref<Component> what;
    float distance = 0;
    float lateral = 0;
    float halfWidth = 0;
    // A mine, spikes or a single building that swings across the road; empty when still.
    Ref<SwayScript> sway;
    // What `what` is, known where the spot was measured: StillThere asks every step.
    enum class Kind : uint8_t { Unknown, Gate, Mine, Building, Human, Other } kind = Kind::Unknown;
};

template <class T>
constexpr Spot::Kind KindOf() {
    if constexpr (std::is_same_v<T, MulScript>) return Spot::Kind::Gate;
    if constexpr (std::is_same_v<T, MineScript>) return Spot::Kind::Mine;
    if constexpr (std::is_same_v<T, BuildingScript>) return Spot::Kind::Building;
    if constexpr (std::is_same_v<T, HumanScript>) return Spot::Kind::Human;
    // Spikes and portals are there while their object is.
    if constexpr (std::is_same_v<T, SpikeScript> || std::is_same_v<T, PortalTrigger>) return Spot::Kind::Other;
    return Spot::Kind::Unknown;
}

// The spots of one kind in order along the road (of equally far ones, in the order measured),
// so that a frame reads only those near the character and not the whole level.
class AlongRoad {
public:
    void Build(const std::vector<Spot>& all) {
        spots_.clear();
        for (const Spot& s : all) spots_.push_back(&s);
        // A distance that is not a number has no place in the order: then every spot is read.
        ordered_ = std::none_of(all.begin(), all.end(), [](const Spot& s) { return std::isnan(s.distance); });
        if (ordered_)
            std::stable_sort(spots_.begin(), spots_.end(),
                             [](const Spot* a, const Spot* b) { return a->distance < b->distance; });
    }
    /// The spots from lo to hi along the road, nearest first (at least those; the callers test
    /// each one's distance as before).
    template <class F>
    void Between(float lo, float hi, F&& visit) const {
        auto it = spots_.begin();
        if (ordered_)
            it = std::lower_bound(spots_.begin(), spots_.end(), lo,
                                  [](const Spot* a, float d) { return a->distance < d; });
        for (; it != spots_.end(); ++it) {
            if (ordered_ && (*it)->distance > hi) break;
            visit(**it);
        }
    }

private:
    std::vector<const Spot*> spots_;
    bool ordered_ = false;
};

// One object that offers a choice, as the paper walk counts them: a gate pair (left, right), a
// lone gate (through, beside) or a portal (its gates left to right), each way a place across.
struct Pick {
    enum class Kind { Pair, Lone, Portal } kind = Kind::Pair;
    float distance = 0;
    std::vector<float> laterals;
    std::vector<Ref<Component>> parts;
};

struct Memory {
    Ref<GameManager> scene;
    std::vector<Spot> gates, hazards, humans, portals;
    AlongRoad hazardsAlong, humansAlong;
    std::vector<Pick> picks;
    // The finale's platforms and where each stands: they are laid with the level and never move
    // (only their drawn slab bounces), so the flight reads the places once.
    struct Platform {
        Ref<EndPlatte> what;
        float x, top, z;
    };
    std::vector<Platform> platforms;
    // Runs of neighbouring platforms of one height, which share a landing; `inOrder` when the
    // run stands in order along the road, so the nearest to the landing is found from the middle.
    struct Tier {
        size_t first, end;
        bool inOrder;
    };
    std::vector<Tier> tiers;
    bool platformsKnown = false;
    // The level file on paper: the best line from the start, and the last plan from a choice.
    std::shared_ptr<const LevelFile> level;
    float sprintAt = 0;
    std::vector<int> bestLine;
    size_t plannedPick = SIZE_MAX;
    int plannedHealth = 0, plannedWay = 0;
    // Choices behind the character, and where across it ran through the last one.
    size_t passed = 0;
    float lastLine = 0;
};
// Built on first use and shared by every Autopilot in the process, so Learn must reset it for each
// new scene.
Memory& memory() {
    static Memory m;
    return m;
}

constexpr float kGravity = 9.81f;

SplineCurve* Track() {
    GameManager* gm = GameManager::scr.get();
    LevelController* level = gm ? gm->lvl.get() : nullptr;
    return level ? level->spline.get() : nullptr;
}

float HalfWidth(Component& c, float fallback) {
    // Takes the first collider found on the object or its children. Anything thinner than 0.3 is
    // widened to that, so it still blocks a usable band.
    if (Collider* col = c.gameObject()->GetComponentInChildren<Collider>())
        return std::max(col->bounds().extents.x, 0.3f);
    return fallback;
}

// The kinds the bot measures, found in one walk over the scene, each list in the order
// FindObjectsOfType gives it: a walk per kind walked the whole scene six times.
struct TrackObjects {
    std::vector<MulScript*> gates;
    std::vector<SpikeScript*> spikes;
    std::vector<MineScript*> mines;
    std::vector<BuildingScript*> buildings;
    std::vector<HumanScript*> humans;
    std::vector<PortalTrigger*> portals;
};

TrackObjects FindTrackObjects() {
    TrackObjects f;
    // Which of the kinds a type of component is, one bit each, asked once per type: most of a
    // scene is none of them, and then one lookup passes a component over instead of six.
    static engine::CastMemo kindsOf;
    auto kinds = [](Component* c) {
        const std::type_info* type = &typeid(*c);
        if (const std::ptrdiff_t* known = kindsOf.Find(type)) return *known;
        const std::ptrdiff_t bits =
            (GameObject::As<MulScript>(c) ? 1 : 0) | (GameObject::As<SpikeScript>(c) ? 2 : 0) |
            (GameObject::As<MineScript>(c) ? 4 : 0) | (GameObject::As<BuildingScript>(c) ? 8 : 0) |
            (GameObject::As<HumanScript>(c) ? 16 : 0) | (GameObject::As<PortalTrigger>(c) ? 32 : 0);
        kindsOf.Insert(type, bits);
        return bits;
    };
    auto take = [](Component* c, auto& into) {
        using T = std::remove_pointer_t<typename std::remove_reference_t<decltype(into)>::value_type>;
        into.push_back(GameObject::As<T>(c));
    };
    for (Scene* scene : SceneManager::LoadedScenes())
        for (const auto& o : scene->objects()) {
            if (o->destroyRequested() || !o->activeInHierarchy()) continue;
            for (const auto& held : o->components()) {
                Component* c = held.get();
                if (!c) continue;
                const std::ptrdiff_t is = kinds(c);
                if (!is) continue;
                if (is & 1) take(c, f.gates);
                if (is & 2) take(c, f.spikes);
                if (is & 4) take(c, f.mines);
                if (is & 8) take(c, f.buildings);
                if (is & 16) take(c, f.humans);
                if (is & 32) take(c, f.portals);
            }
        }
    return f;
}

template <class T>
void Measure(SplineCurve& track, const std::vector<T*>& found, std::vector<Spot>& into, float fallbackWidth) {
    for (T* t : found) {
        Vec3 p = t->transform()->position();
        SplineSample s = track.Project(p);
        into.push_back({t, s.distance, s.SidewaysOf(p), HalfWidth(*t, fallbackWidth), SwayScript::Of(*t->gameObject()),
                        KindOf<T>()});
    }
}

// The choices in the order they come, each with its ways in the order the paper walk numbers them.
void FindPicks(Memory& m) {
    for (const Spot& g : m.gates) {
        auto* gate = static_cast<MulScript*>(g.what.get());
        const Spot* partner = nullptr;
        for (const Spot& o : m.gates)
            if (gate->other && o.what.get() == gate->other.get()) partner = &o;
        Pick p;
        if (partner) {
            // Each pair once, from its left gate.
            if (partner->lateral < g.lateral) continue;
            p.kind = Pick::Kind::Pair;
            p.laterals = {g.lateral, partner->lateral};
            p.parts = {g.what, partner->what};
        } else {
            p.kind = Pick::Kind::Lone;
            const float beside = g.lateral + (g.lateral > 0 ? -(g.halfWidth + 1.5f) : g.halfWidth + 1.5f);
            p.laterals = {g.lateral, beside};
            p.parts = {g.what};
        }
        p.distance = g.distance;
        m.picks.push_back(std::move(p));
    }
    std::vector<Spot> portals = m.portals;
    std::sort(portals.begin(), portals.end(), [](const Spot& a, const Spot& b) {
        return std::fabs(a.distance - b.distance) > 1.0f ? a.distance < b.distance : a.lateral < b.lateral;
    });
    for (size_t i = 0; i < portals.size();) {
        Pick p;
        p.kind = Pick::Kind::Portal;
        p.distance = portals[i].distance;
        for (; i < portals.size() && std::fabs(portals[i].distance - p.distance) <= 1.0f; ++i) {
            p.laterals.push_back(portals[i].lateral);
            p.parts.push_back(portals[i].what);
        }
        m.picks.push_back(std::move(p));
    }
    std::stable_sort(m.picks.begin(), m.picks.end(),
                     [](const Pick& a, const Pick& b) { return a.distance < b.distance; });
}

// The level file being played, for the paper plans: the one the game registered from that file,
// else read again; empty when it cannot be read.
std::shared_ptr<const LevelFile> ReadLevel(const std::string& given) {
    std::string path = given;
    if (path.empty()) {
        std::string error;
        const std::map<int, std::string> files = LevelLibrary::LevelFiles(LevelLibrary::DefaultFolder(), error);
        const int count = std::max(LevelLibrary::levelCount, 1);
        auto found = files.find(((Values::currentLevel % count) + count) % count + 1);
        if (found == files.end()) return nullptr;
        path = found->second;
    }
    if (std::shared_ptr<const LevelFile> registered = LevelLibrary::Registered(path)) return registered;
    auto level = std::make_shared<LevelFile>();
    std::string error;
    if (!LevelFile::Load(path, *level, error)) {
        Log::Warning("Autopilot: cannot plan on paper: " + error);
        return nullptr;
    }
    return level;
}

// `bestLine`: whether the player follows the walk's best line from the start (only that one
// reads it, and the walk is the dearest part of learning a level).
void Learn(GameManager* gm, const std::string& levelFile, int32_t startHealth, bool bestLine) {
    Memory& m = memory();
    m = Memory{};
    m.scene = gm;
    SplineCurve* track = Track();
    if (!track) return;
    const TrackObjects found = FindTrackObjects();
    Measure(*track, found.gates, m.gates, 1.5f);
    Measure(*track, found.spikes, m.hazards, 1.5f);
    Measure(*track, found.mines, m.hazards, 0.8f);
    Measure(*track, found.buildings, m.hazards, 2.0f);
    Measure(*track, found.humans, m.humans, 0.5f);
    Measure(*track, found.portals, m.portals, 1.3f);
    m.hazardsAlong.Build(m.hazards);
    m.humansAlong.Build(m.humans);
    FindPicks(m);
    m.level = ReadLevel(levelFile);
    if (m.level) {
        m.sprintAt = PaperWalk::SprintAt(*m.level);
        if (bestLine) m.bestLine = PaperWalk::Walk(*m.level, m.sprintAt, startHealth).bestWays;
    }
}

bool StillThere(const Spot& s) {
    Component* c = s.what.get();
    if (!c || !c->gameObject()->activeInHierarchy()) return false;
    switch (s.kind) {
        case Spot::Kind::Gate:
            return static_cast<MulScript*>(c)->activ;
        case Spot::Kind::Mine:
            return !static_cast<MineScript*>(c)->fired();
        case Spot::Kind::Building:
            return !static_cast<BuildingScript*>(c)->broken();
        case Spot::Kind::Human:
            return static_cast<HumanScript*>(c)->alive;
        case Spot::Kind::Other:
            return true;
        case Spot::Kind::Unknown:
            break;
    }
    if (auto* gate = dynamic_cast<MulScript*>(c)) return gate->activ;
    if (auto* mine = dynamic_cast<MineScript*>(c)) return !mine->fired();
    if (auto* building = dynamic_cast<BuildingScript*>(c)) return !building->broken();
    if (auto* human = dynamic_cast<HumanScript*>(c)) return human->alive;
    return true;
}

// Health after running through the gate, worked out the way the level check works out a level.
int64_t After(const MulScript& gate, int32_t health) {
    // A scratch run that starts from the given health, so trying a gate changes nothing for the
    // player.
    PaperRun run(health);
    run.Gate(gate.type, gate.value, "gate");
    return run.health();
}
}  // namespace

const std::vector<std::string>& Autopilot::Players() {
    static const std::vector<std::string> players{"autopilot", "best_line", "left",   "right",
                                                  "nearer",    "missed",    "greedy", "one_step"};
    return players;
}

Autopilot::Autopilot(int levels) : Autopilot(levels, Style{}) {}

Autopilot::Autopilot(int levels, Style style)
    : wanted_(std::max(levels, 1)), style_(std::move(style)), levelsAtStart_(RunRecord::levels.size()) {
    // A name not in Players() works each way's health out, as "one_step" does.
    static const std::pair<const char*, Player> kNames[] = {
        {"autopilot", Player::Autopilot}, {"best_line", Player::BestLine}, {"left", Player::Left},
        {"right", Player::Right},         {"nearer", Player::Nearer},      {"missed", Player::Missed},
        {"greedy", Player::Greedy}};
    player_ = Player::OneStep;
    for (const auto& [name, player] : kNames)
        if (style_.player == name) player_ = player;
}

// The subtraction is unsigned, so it relies on the record list never becoming shorter than it was
// at construction.
int Autopilot::levelsEnded() const { return static_cast<int>(RunRecord::levels.size() - levelsAtStart_); }

// Remembers the point because MoveBy continues from it and Release lifts there. Callers make sure
// that no finger is down yet.
void Autopilot::PressAt(Vec2 p, std::vector<InputEvent>& out) {
    out.push_back({InputEvent::Kind::FingerDown, 0, p.x, p.y, KeyCode::None});
    fingerDown_ = true;
    finger_ = p;
}

// Does nothing when no finger is down, so callers need not check first.
void Autopilot::Release(std::vector<InputEvent>& out) {
    if (!fingerDown_) return;
    out.push_back({InputEvent::Kind::FingerUp, 0, finger_.x, finger_.y, KeyCode::None});
    fingerDown_ = false;
}

void Autopilot::MoveBy(float dx, std::vector<InputEvent>& out) {
    finger_.x += dx;
    out.push_back({InputEvent::Kind::FingerMove, 0, finger_.x, finger_.y, KeyCode::None});
}

// Tries fixed fractions of the screen in order and takes the first that no interface element
// covers. When all are covered the callers simply press nothing and try again on a later frame.
bool Autopilot::FreeSpot(Vec2& out) const {
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    const Vec2 candidates[] = {{w * 0.5f, h * 0.3f},  {w * 0.5f, h * 0.45f}, {w * 0.3f, h * 0.35f},
                               {w * 0.7f, h * 0.35f}, {w * 0.5f, h * 0.6f},  {w * 0.5f, h * 0.15f}};
    for (Vec2 c : candidates)
        if (!EventSystem::RaycastObject(c)) {
            out = c;
            return true;
        }
    return false;
}

void Autopilot::Steer(float velocity, float unitsPerPixel, std::vector<InputEvent>& out) {
    // Zero would divide by zero below, and a negative factor would reverse the drag.
    if (unitsPerPixel <= 0.0f) return;
    // For example, 12 units per second at 2 units per pixel is a move of 6 pixels this frame.
    float px = velocity / unitsPerPixel;
    // A finger held still keeps its last push, so "no push" means lifting it.
    if (std::fabs(px) < 0.02f) {
        Release(out);
        return;
    }
    // Putting the finger down uses up this frame; the drag itself starts with the next call.
    if (!fingerDown_) {
        Vec2 spot;
        if (FreeSpot(spot)) PressAt(spot, out);
        return;
    }
    float w = static_cast<float>(Screen::width);
    // On a screen 720 wide the finger may travel from 57.6 to 662.4. At 660 a push of 6 pixels
    // would reach 666, so it is lifted instead.
    if (finger_.x + px < w * 0.08f || finger_.x + px > w * 0.92f) {
        // Out of room on the glass: lift, and put the finger down in the middle again.
        Release(out);
        return;
    }
    MoveBy(px, out);
}

Autopilot::Phase Autopilot::CurrentPhase() const {
    GameManager* gm = GameManager::scr.get();
    PlayerScript* player = PlayerScript::scr.get();
    if (!gm || !player || !gm->lvl) return Phase::Waiting;
    // Tested before isGame, so that GoOn takes over once the end is recorded, whatever the game
    // flag says by then.
    if (endedAt_ >= 0.0) return Phase::Ended;
    if (!SA::Hide::isGame) return Phase::Waiting;
    EndEnemy* enemy = EndEnemy::scr.get();
    // Flight comes before the sprint test: if both hold, the bot drags and does not tap.
    if (enemy && enemy->isFlying()) return Phase::Flight;
    if (player->isTackleMode()) return Phase::Sprint;
    return Phase::Running;
}

float Autopilot::AimLimit(const PlayerScript& character) {
    return RoadRules::Limit(character.RoadWidth(), character.HalfWidth() + kAimInside);
}

float Autopilot::TargetOffset() {
    PlayerScript* p = PlayerScript::scr.get();
    SplineFollower* follower = p ? p->splineFollower.get() : nullptr;
    if (!follower) return 0.0f;
    const Memory& m = memory();
    float d0 = follower->distance();
    int32_t health = p->health;

    const SplineSample& here = follower->result();
    const float lateral = here.SidewaysOf(p->tr->position());
    Memory& mm = memory();
    // A choice is behind once the character is past it; the position players remember where
    // across they went through the last one.
    while (mm.passed < mm.picks.size() && mm.picks[mm.passed].distance <= d0) {
        mm.lastLine = lateral;
        ++mm.passed;
    }
    // The next choice ahead, and the way the style takes there.
    const Pick* next = nullptr;
    float nextLateral = 0.0f;
    for (size_t i = mm.passed; i < m.picks.size() && !next; ++i) {
        const Pick& pick = m.picks[i];
        if (pick.distance <= d0 + 0.3f) continue;
        if (pick.distance > d0 + 30.0f) break;
        bool live = true;
        for (const Ref<Component>& part : pick.parts)
            if (pick.kind != Pick::Kind::Portal && !StillThere(Spot{part, 0, 0, 0, {}, Spot::Kind::Gate})) live = false;
        if (!live) continue;
        const int way = std::clamp(ChooseWay(i, health, lateral, d0), 0, static_cast<int>(pick.laterals.size()) - 1);
        next = &pick;
        nextLateral = pick.laterals[static_cast<size_t>(way)];
    }
    // Every player takes the crowd in front of it when there is room to reach the choice after
    // it: through the middle of its nearest row.
    // Of equally near ones the first measured: the order along the road keeps their order.
    const Spot* human = nullptr;
    m.humansAlong.Between(d0 + 0.3f, d0 + 15.0f, [&](const Spot& h) {
        if ((!human || h.distance < human->distance) && h.distance > d0 + 0.3f && h.distance < d0 + 15.0f &&
            StillThere(h))
            human = &h;
    });
    float target = next ? nextLateral : 0.0f;
    if (human && (!next || human->distance < next->distance - 5.0f)) {
        // Summed in the order measured, as the row has always been added up.
        // Kept from frame to frame, as the lists below: there is one bot, and a frame's lists are short.
        static std::vector<const Spot*> row;
        row.clear();
        m.humansAlong.Between(human->distance - 0.5f, human->distance + 0.5f, [&](const Spot& h) {
            if (std::fabs(h.distance - human->distance) < 0.4f && StillThere(h)) row.push_back(&h);
        });
        std::sort(row.begin(), row.end());
        float sum = 0.0f;
        for (const Spot* h : row) sum += h->lateral;
        target = sum / static_cast<float>(std::max(static_cast<int>(row.size()), 1));
    }
    const float kRoadHalf = AimLimit(*p);
    target = Mathf::Clamp(target, -kRoadHalf, kRoadHalf);
    return AroundHazards(target, d0, kRoadHalf);
}

int Autopilot::ChooseWay(size_t index, int health, float lateral, float at) {
    Memory& m = memory();
    const Pick& pick = m.picks[index];
    const int ways = static_cast<int>(pick.laterals.size());
    const Player who = player_;
    auto byLateral = [&](bool rightmost) {
        int best = 0;
        for (int k = 1; k < ways; ++k)
            if ((pick.laterals[static_cast<size_t>(k)] > pick.laterals[static_cast<size_t>(best)]) == rightmost)
                best = k;
        return best;
    };
    auto nearestTo = [&](float x, bool farthest) {
        int best = 0;
        for (int k = 1; k < ways; ++k) {
            const float a = std::fabs(pick.laterals[static_cast<size_t>(k)] - x);
            const float b = std::fabs(pick.laterals[static_cast<size_t>(best)] - x);
            if (farthest ? a > b : a < b) best = k;
        }
        return best;
    };
    if (who == Player::Left) return byLateral(false);
    if (who == Player::Right) return byLateral(true);
    if (who == Player::Nearer) return nearestTo(lateral, false);
    if (who == Player::Missed) return nearestTo(m.lastLine, true);
    if (who == Player::BestLine && index < m.bestLine.size()) return m.bestLine[index];
    if (who == Player::Autopilot && m.level) {
        // The rest of the level on paper from the health there is now, replanned when it changes.
        if (m.plannedPick != index || m.plannedHealth != health) {
            // From here, but past the choice before this one even while the gate just taken
            // is still counting.
            const float before = index > 0 ? m.picks[index - 1].distance + 0.01f : 0.0f;
            const float from = std::max(std::min(at, pick.distance - 0.5f), before);
            PaperWalk::Result plan = PaperWalk::WalkFrom(*m.level, m.sprintAt, health, from);
            m.plannedPick = index;
            m.plannedHealth = health;
            m.plannedWay = plan.bestWays.empty() ? -1 : plan.bestWays.front();
            // The plan's first choice must be this one, or the file and the scene disagree.
            if (plan.choices.empty() || std::fabs(plan.choices.front().distance - pick.distance) > 2.0f)
                m.plannedWay = -1;
        }
        if (m.plannedWay >= 0) return m.plannedWay;
    }
    // Greedy reads the numbers only; one-step (and the fallback) works out each way's health.
    if (pick.kind == Pick::Kind::Portal) {
        // A portal's Human gate sets health back to the human form's: take an element gate
        // unless health is lower than that; the one nearest the middle.
        int best = -1;
        for (int k = 0; k < ways; ++k) {
            auto* trigger = static_cast<PortalTrigger*>(pick.parts[static_cast<size_t>(k)].get());
            if (!trigger) continue;
            const bool human = trigger->fusion == PortalFusion::Human;
            if (human != (health < RunRules::kHumanFormHealth)) continue;
            if (best < 0 ||
                std::fabs(pick.laterals[static_cast<size_t>(k)]) < std::fabs(pick.laterals[static_cast<size_t>(best)]))
                best = k;
        }
        return best < 0 ? 0 : best;
    }
    auto* first = static_cast<MulScript*>(pick.parts[0].get());
    if (pick.kind == Pick::Kind::Lone) return who == Player::Greedy || After(*first, health) >= health ? 0 : 1;
    auto* second = static_cast<MulScript*>(pick.parts[1].get());
    if (who == Player::Greedy) return second->value > first->value ? 1 : 0;
    return After(*second, health) > After(*first, health) ? 1 : 0;
}

// The place across the road nearest the wanted one that no hazard close ahead blocks. Close
// ones block a wider band: the body grows with health, and there is less time to get round.
float Autopilot::AroundHazards(float target, float d0, float roadHalf) const {
    const Memory& m = memory();
    PlayerScript* p = PlayerScript::scr.get();
    const float body = p ? Mathf::Clamp(0.5f + static_cast<float>(p->health) * 0.006f, 0.5f, 1.2f) : 0.5f;
    const float speed = p ? std::max(RunRules::RunSpeed(p->health, false), 0.5f) : 7.0f;
    // Where across a hazard stands while the character passes it: a swaying one over the
    // half second around the moment the character gets there.
    auto across = [&](const Spot& hz, float& lo, float& hi) {
        lo = hi = hz.lateral;
        SwayScript* sway = hz.sway.get();
        if (!sway) return;
        if (sway->held()) {
            lo = hi = sway->across();
            return;
        }
        const float reach = std::max(hz.distance - d0, 0.0f) / speed;
        lo = hi = sway->AcrossAt(sway->runSeconds() + reach);
        for (float dt = -0.3f; dt <= 0.31f; dt += 0.1f) {
            const float x = sway->AcrossAt(sway->runSeconds() + std::max(reach + dt, 0.0f));
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    };
    // The hazards close ahead, nearest first.
    static std::vector<const Spot*> ahead;
    ahead.clear();
    m.hazardsAlong.Between(d0 - 1.5f, d0 + 12.0f, [&](const Spot& hz) {
        if (hz.distance >= d0 - 1.5f && hz.distance <= d0 + 12.0f && StillThere(hz)) ahead.push_back(&hz);
    });
    // Back in the order measured first: the sort below meets them as it always has.
    std::sort(ahead.begin(), ahead.end());
    std::sort(ahead.begin(), ahead.end(), [](const Spot* a, const Spot* b) { return a->distance < b->distance; });
    size_t heeded = ahead.size();
    // Where each stands and the room it needs, worked out once: the search below asks about
    // every place across the road.
    struct Reach {
        float lo, hi, room;
    };
    static std::vector<Reach> reaches;
    reaches.resize(ahead.size());
    for (size_t k = 0; k < ahead.size(); ++k) {
        across(*ahead[k], reaches[k].lo, reaches[k].hi);
        reaches[k].room = ahead[k]->halfWidth + body + 0.4f;
    }
    auto blocked = [&](float x) {
        for (size_t k = 0; k < heeded; ++k) {
            const Reach& r = reaches[k];
            if (x > r.lo - r.room && x < r.hi + r.room) return true;
        }
        return false;
    };
    if (!blocked(target)) return target;
    const float kRoadHalf = roadHalf;
    float best = target;
    // The places across the road tried, left to right; laid out again only when the road's
    // limit changes (with the body, at a new health).
    static std::vector<float> places;
    static float placesHalf = std::numeric_limits<float>::quiet_NaN();
    if (!(placesHalf == kRoadHalf)) {
        places.clear();
        for (float x = -kRoadHalf; x <= kRoadHalf + 1e-3f; x += 0.1f) places.push_back(x);
        placesHalf = kRoadHalf;
    }
    // Where no place is free of them all, the nearer ones come first: the farther ones can be
    // dodged once these are behind.
    for (; heeded > 0; --heeded) {
        float bestMiss = std::numeric_limits<float>::max();
        const size_t at = AutopilotNearest(
            0, places.size(), target, [&](size_t i) { return places[i]; },
            [&](size_t i) { return !blocked(places[i]); });
        if (at < places.size() && std::fabs(places[at] - target) < bestMiss) {
            bestMiss = std::fabs(places[at] - target);
            best = places[at];
        }
        if (bestMiss < std::numeric_limits<float>::max()) {
            if (!blocked(target)) return target;
            // A little past the edge of the free place where the road has room: the steering
            // stops short of where it aims.
            const float beyond = best + (best > target ? 0.3f : -0.3f);
            if (std::fabs(beyond) <= kRoadHalf && !blocked(beyond)) best = beyond;
            return best;
        }
    }
    heeded = ahead.size();
    // The road is shut (a building pair): hit the middle of the building in front, so the
    // body touches that one only and no blow goes to its neighbour.
    float here = target;
    if (p && p->splineFollower) {
        const SplineSample& s = p->splineFollower->result();
        here = s.SidewaysOf(p->tr->position());
    }
    const Spot* wall = nullptr;
    for (const Spot& hz : m.hazards)
        if (hz.distance > d0 - 1.5f && hz.distance < d0 + 12.0f && StillThere(hz) &&
            dynamic_cast<BuildingScript*>(hz.what.get()) &&
            (!wall || std::fabs(hz.lateral - here) < std::fabs(wall->lateral - here)))
            wall = &hz;
    return wall ? wall->lateral : best;
}

float Autopilot::FlightTarget() const {
    EndEnemy* enemy = EndEnemy::scr.get();
    Rigidbody* hip = enemy ? enemy->hip.get() : nullptr;
    if (!hip) return 0.0f;
    Vec3 p = hip->transform()->position();
    Vec3 v = hip->velocity();
    const Memory& m = memory();
    // When the hip comes down to a platform's top, where along the road is it?
    auto landing = [&](float top) {
        float drop = p.y - top;
        float disc = v.y * v.y + 2.0f * kGravity * std::max(drop, 0.0f);
        float t = (v.y + std::sqrt(disc)) / kGravity;
        return p.z + v.z * t;
    };
    auto open = [&](size_t i) {
        EndPlatte* platform = m.platforms[i].what.get();
        return platform && !platform->counted();
    };
    // The open platform nearest the landing along the road; of equally near ones the first.
    float best = std::numeric_limits<float>::max();
    float target = p.x;
    auto consider = [&](size_t i, float miss) {
        if (miss < best) {
            best = miss;
            target = m.platforms[i].x;
        }
    };
    for (const Memory::Tier& tier : m.tiers) {
        const float landZ = landing(m.platforms[tier.first].top);
        auto missAt = [&](size_t i) { return std::fabs(m.platforms[i].z - landZ); };
        if (!tier.inOrder) {
            for (size_t i = tier.first; i < tier.end; ++i)
                if (open(i)) consider(i, missAt(i));
            continue;
        }
        // No platform of the run misses by less than its end nearer the landing: a run that
        // cannot come nearer than the best so far is passed over.
        const float ends = landZ < m.platforms[tier.first].z     ? missAt(tier.first)
                           : landZ > m.platforms[tier.end - 1].z ? missAt(tier.end - 1)
                                                                 : 0.0f;
        if (!(ends < best)) continue;
        const size_t at = AutopilotNearest(
            tier.first, tier.end, landZ, [&](size_t i) { return m.platforms[i].z; }, open);
        if (at < tier.end) consider(at, missAt(at));
    }
    return target;
}

void Autopilot::Think(std::vector<InputEvent>& out) {
    if (finished_) {
        Release(out);
        return;
    }
    const double now = Time::unscaledTimeAsDouble;
    // The privacy question comes first, wherever it shows.
    if (AnswerDialog(out)) return;
    // Must run before CurrentPhase, which reads the endedAt_ that is set here.
    if (!WatchScene(now)) return;
    switch (CurrentPhase()) {
        case Phase::Waiting:
            StartLevel(now, out);
            return;
        case Phase::Running:
            // Seeing the level in play marks it as started, not the start tap. Until then
            // StartLevel may tap again, and WatchScene does not count an end.
            started_ = true;
            SteerRun(out);
            return;
        case Phase::Sprint:
            started_ = true;
            TapSprint(out);
            return;
        case Phase::Flight:
            started_ = true;
            SteerFlight(out);
            return;
        case Phase::Ended:
            GoOn(now, out);
            return;
    }
}

bool Autopilot::AnswerDialog(std::vector<InputEvent>& out) {
    AlertDialog* dialog = AlertDialog::Current();
    if (!dialog) return false;
    // Alternates press and lift from frame to frame. A finger still down from steering is lifted
    // first, so the button gets a press of its own.
    if (fingerDown_)
        Release(out);
    else
        PressAt(dialog->positiveButtonRect().center(), out);
    return true;
}

bool Autopilot::WatchScene(double now) {
    GameManager* gm = GameManager::scr.get();
    if (gm && gm->lvl && gm != scene_.get()) {
        scene_ = gm;
        started_ = false;
        sceneSince_ = now;
        endedAt_ = -1.0;
        pressedPanel_ = false;
        // Counted here too, not only at the bot's start tap: another touch may start the level first.
        recordedInScene_ = RunRecord::levels.size();
        Learn(gm, style_.levelFile, RunRules::StartHealth(), player_ == Player::BestLine);
    }
    if (endedAt_ < 0.0 && started_ && RunRecord::levels.size() > recordedInScene_) endedAt_ = now;
    if (started_ && endedAt_ < 0.0 && now - sceneSince_ > kStuckSeconds) {
        Log::Warning("Autopilot: the level has not ended after " + std::to_string(static_cast<int>(kStuckSeconds)) +
                     " s; stopping");
        finished_ = true;
        return false;
    }
    return true;
}

void Autopilot::StartLevel(double now, std::vector<InputEvent>& out) {
    // Completes the tap begun in an earlier frame, or lets go of a finger left over from before.
    if (fingerDown_) {
        Release(out);
        return;
    }
    // Holds back for half a second after the scene appears, and never taps again once play has
    // been seen.
    if (!GameManager::scr.get() || started_ || now - sceneSince_ < 0.5) return;
    Vec2 spot;
    if (FreeSpot(spot)) {
        recordedInScene_ = RunRecord::levels.size();
        PressAt(spot, out);
        tapAt_ = now;
    }
}

void Autopilot::SteerRun(std::vector<InputEvent>& out) {
    PlayerScript* p = PlayerScript::scr.get();
    const SplineSample& s = p->splineFollower->result();
    const float lateral = s.SidewaysOf(p->tr->position());
    const float target = TargetOffset();
    float want = Mathf::Clamp((target - lateral) * 3.0f, -12.0f, 12.0f);
    if (std::fabs(target - lateral) < 0.15f) want = 0.0f;
    Steer(want, Settings::mul * Settings::sens, out);
}

void Autopilot::TapSprint(std::vector<InputEvent>& out) {
    // As fast as a thumb goes: down one frame, up the next; or at the style's pace.
    if (fingerDown_) {
        Release(out);
        return;
    }
    if (style_.sprintTaps == 0.0) return;
    const double now = Time::unscaledTimeAsDouble;
    if (style_.sprintTaps > 0.0 && lastSprintTap_ >= 0.0 && now - lastSprintTap_ < 1.0 / style_.sprintTaps - 1e-6)
        return;
    Vec2 spot;
    if (FreeSpot(spot)) {
        PressAt(spot, out);
        lastSprintTap_ = now;
    }
}

void Autopilot::SteerFlight(std::vector<InputEvent>& out) {
    Memory& m = memory();
    if (!m.platformsKnown) {
        for (EndPlatte* platform : FindObjectsOfType<EndPlatte>()) {
            const Vec3 at = platform->transform()->position();
            m.platforms.push_back({platform, at.x, at.y + 0.8f, at.z});
        }
        for (size_t i = 0; i < m.platforms.size();) {
            Memory::Tier tier{i, i + 1, true};
            for (; tier.end < m.platforms.size() && m.platforms[tier.end].top == m.platforms[i].top; ++tier.end)
                if (!(m.platforms[tier.end].z >= m.platforms[tier.end - 1].z)) tier.inOrder = false;
            m.tiers.push_back(tier);
            i = tier.end;
        }
        m.platformsKnown = true;
    }
    EndEnemy* enemy = EndEnemy::scr.get();
    Rigidbody* hip = enemy ? enemy->hip.get() : nullptr;
    if (!hip || !enemy->canMove) {
        Release(out);
        return;
    }
    const float x = hip->transform()->position().x;
    const float error = FlightTarget() - x;
    const float want = std::fabs(error) < 0.1f ? 0.0f : Mathf::Clamp(error * 2.5f, -14.0f, 14.0f);
    Steer(want, EndEnemy::kSteer * Settings::mul * Settings::sens, out);
}

void Autopilot::GoOn(double now, std::vector<InputEvent>& out) {
    if (fingerDown_) {
        Release(out);
        return;
    }
    // Enough levels are played, so the button is left alone and no further attempt is started.
    if (levelsEnded() >= wanted_) {
        // Stop once the result is on the screen, as a person would look at it.
        if (GameScript::ShownPanelButton() || now - endedAt_ > 3.0) finished_ = true;
        return;
    }
    GameObject* button = GameScript::ShownPanelButton();
    if (!button) {
        // More patience than the 3 seconds above, because here the bot cannot go on without the
        // button.
        if (now - endedAt_ > 8.0) {
            Log::Warning("Autopilot: no end panel came up to go on with; stopping");
            finished_ = true;
        }
        return;
    }
    // Once per second at most, in case a fade still covers the panel.
    if (pressedPanel_ && now - tapAt_ < 1.0) return;
    // Without a rectangle nothing is pressed and tapAt_ stays as it was, so the next frame tries
    // again.
    if (RectTransform* rt = RectTransform::Find(button)) {
        PressAt(rt->screenRect().center(), out);
        pressedPanel_ = true;
        tapAt_ = now;
    }
}
