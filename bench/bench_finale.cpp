// The finale as the autopilot plays it, over many levels and seeds: how high the end enemy
// flies where each wall stands (heights above the wall's foot), which walls it smashes, how its platform contacts go
// (bounces, the final landing, landings judged while rising, falls judged soft). These are figures about the game's
// design rather than timings; bench/run.sh prints them with the others.
//
//   bench_finale [--benchmark_filter=...]   (VALTORIS_FINALE_SEEDS sets the seeds, default 5)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/GameManager.h"
#include "game/track/EndEnemy.h"
#include "game/track/EndPlatte.h"
#include "game/track/EndWall.h"
#include "game/track/RagdollScript.h"
#include "tests/support/GameSession.h"

using engine::Collider;
using engine::GameObject;
using engine::Ref;
using engine::Rigidbody;
using engine::Vec3;

namespace {
namespace fs = std::filesystem;

// One wall of the current end road. Position and heights are copied when the road is first seen;
// the Ref can go null later, so it is tested before use.
struct Wall {
    Ref<EndWall> wall;
    float z;
    float base, top;  // world heights of the wall's foot and its top
    bool crossed = false;
    // Measured from the wall's foot, while top is a world height, so the two compare only after
    // base is taken off top.
    float yAtCrossing = 0;
    bool hit = false;
};

struct Totals {
    int finales = 0;
    std::vector<int> hits, crossings, over;  // per wall, in road order
    // The minima start huge and the maxima low so that the first sample replaces them. With no
    // sample the start value is what gets reported, such as 1e9 for the slowest launch.
    float lowestAtWall = 1e9f, highestAtWall = -1e9f, peak = 0, slowestLaunch = 1e9f, fastestLaunch = 0;
    float wallHeight = 0;
    // Each contact is either a bounce or a final, so contacts = bounces + finals. The last two
    // count subsets of finals, and one landing can be in both.
    int contacts = 0, bounces = 0, finals = 0, finalRising = 0, fastSoft = 0;
};

// Unset gives 5. Text that is not a number reads as 0 and is raised to 1, so at least one seed is
// played.
int Seeds() {
    const char* s = std::getenv("VALTORIS_FINALE_SEEDS");
    return s ? std::max(1, std::atoi(s)) : 5;
}

// Plays twelve levels for one seed and adds what each finale did to the totals.
void PlaySeed(uint64_t seed, Totals& t) {
    fs::path dir = fs::temp_directory_path() / ("valtoris-bench-finale-" + std::to_string(::getpid()));
    // The folder name is the same for every seed of this process, so it is emptied first and no
    // seed starts from another's saves.
    fs::remove_all(dir);
    fs::create_directories(dir);
    GameSession::Options o;
    o.dataDir = dir.string();
    o.seed = seed;
    o.levels = 12;
    o.maxSeconds = 200.0 * 12;
    GameSession game(o);
    // VALTORIS_FINALE_TRACE=1 prints the frame of each launch and smash (to aim screenshots).
    const bool trace = std::getenv("VALTORIS_FINALE_TRACE") != nullptr;

    Ref<GameObject> road;
    std::vector<Wall> walls;
    std::vector<Ref<EndPlatte>> platforms;
    std::vector<bool> counted;
    // Set at launch and cleared only when the road changes, so walls and contacts are still read
    // after isFlying() turns false.
    bool flying = false, launched = false;
    float lastVy[3] = {0, 0, 0};
    // Adds the finished road's walls to the totals. A road whose enemy never launched adds
    // nothing, not even a finale.
    auto finish = [&] {
        if (!launched) return;
        ++t.finales;
        t.hits.resize(walls.size());
        t.crossings.resize(walls.size());
        t.over.resize(walls.size());
        for (size_t i = 0; i < walls.size(); ++i) {
            if (walls[i].hit) ++t.hits[i];
            t.wallHeight = std::max(t.wallHeight, walls[i].top - walls[i].base);
            if (walls[i].crossed) {
                ++t.crossings[i];
                // With a foot at 2 and a top at 12, a hip crossing at world height 15 has
                // yAtCrossing 13, above the wall's 10, and counts as over.
                if (walls[i].yAtCrossing > walls[i].top - walls[i].base) ++t.over[i];
                t.lowestAtWall = std::min(t.lowestAtWall, walls[i].yAtCrossing);
                t.highestAtWall = std::max(t.highestAtWall, walls[i].yAtCrossing);
            }
        }
    };
    while (game.Step()) {
        GameManager* gm = GameManager::scr.get();
        GameObject* nowRoad = gm ? gm->spawnedEndRoad() : nullptr;
        if (nowRoad != road.get()) {
            // Must run before the lists and flags below are reset, since it reads them.
            finish();
            road = nowRoad;
            walls.clear();
            platforms.clear();
            flying = launched = false;
            if (road) {
                for (EndWall* w : nowRoad->GetComponentsInChildren<EndWall>()) {
                    auto* box = w->gameObject()->GetComponent<Collider>();
                    float base = w->transform()->position().y;
                    // A wall without a collider gets a height of 0.
                    walls.push_back({w, w->transform()->position().z, base, box ? box->bounds().max().y : base});
                }
                for (EndPlatte* p : nowRoad->GetComponentsInChildren<EndPlatte>()) platforms.push_back(p);
            }
            counted.assign(platforms.size(), false);
        }
        EndEnemy* e = EndEnemy::scr.get();
        if (!road || !e || !e->hip) continue;
        Rigidbody* hip = e->hip.get();
        Vec3 p = hip->position(), v = hip->velocity();
        if (e->isFlying() && !flying) {
            if (trace)
                std::fprintf(stderr, "seed %llu frame %ld: launch\n", static_cast<unsigned long long>(seed),
                             game.frames());
            flying = launched = true;
            float speed = v.magnitude();
            t.slowestLaunch = std::min(t.slowestLaunch, speed);
            t.fastestLaunch = std::max(t.fastestLaunch, speed);
        }
        if (!flying) continue;
        // The first wall's foot is the one reference for the peak, whichever wall the body is
        // near.
        if (!walls.empty()) t.peak = std::max(t.peak, p.y - walls[0].base);
        for (Wall& w : walls) {
            // Taken on the first frame at or past the wall, without interpolation, so the height
            // can be up to one frame's travel late.
            if (!w.crossed && p.z >= w.z) {
                w.crossed = true;
                w.yAtCrossing = p.y - w.base;
            }
            Collider* c = w.wall ? w.wall->gameObject()->GetComponent<Collider>() : nullptr;
            // A smash is recognised by the wall's collider being switched off, independently of
            // whether the hip has crossed it.
            if (c && !c->enabled() && !w.hit) {
                w.hit = true;
                if (trace)
                    std::fprintf(stderr, "seed %llu frame %ld: wall at z %.0f\n", static_cast<unsigned long long>(seed),
                                 game.frames(), w.z);
            }
        }
        for (size_t i = 0; i < platforms.size(); ++i) {
            // The flag makes a platform count once, however many frames its counted() stays true.
            if (counted[i] || !platforms[i] || !platforms[i]->counted()) continue;
            counted[i] = true;
            ++t.contacts;
            bool final = EndPlatte::platte.get() == platforms[i].get();
            if (!final) {
                ++t.bounces;
                continue;
            }
            ++t.finals;
            // Velocities are negative when falling, so the minimum is the fastest fall: -3, -12
            // and -7 give -12. This frame's velocity is left out, as the contact may already have
            // changed it.
            float fastest = std::min({lastVy[0], lastVy[1], lastVy[2]});
            // The body was still coming down at hard-landing speed a moment before.
            if (fastest <= EndPlatte::kHardLanding) ++t.fastSoft;
            bool rising = false;
            if (auto* body = e->ragdoll.get())
                for (const auto& part : body->bodies())
                    if (part && part->velocity().y > 0.5f && v.y > 0.0f) rising = true;
            if (rising) ++t.finalRising;
        }
        // Shifted oldest first, and after the platform loop, so that loop sees only earlier
        // frames.
        lastVy[2] = lastVy[1];
        lastVy[1] = lastVy[0];
        lastVy[0] = v.y;
    }
    // The last road may have no road change after it, so it is added here. If a change did come,
    // launched is already false and nothing is counted twice.
    finish();
    fs::remove_all(dir);
}

void Finales(benchmark::State& state) {
    Totals t;
    for (auto _ : state) {
        t = Totals{};
        // Seeds run from 1 upwards into one set of totals; the default 5 seeds of twelve levels
        // give at most 60 finales if each level ends in one.
        for (int s = 1; s <= Seeds(); ++s) PlaySeed(static_cast<uint64_t>(s), t);
    }
    state.counters["finales"] = t.finales;
    for (size_t i = 0; i < t.hits.size(); ++i) {
        std::string n = std::to_string(i + 1);
        state.counters["wall" + n + "_hit"] = t.hits[i];
        state.counters["wall" + n + "_reached"] = t.crossings[i];
        state.counters["wall" + n + "_over"] = t.over[i];
    }
    state.counters["wall_height"] = t.wallHeight;
    state.counters["hip_y_at_walls_min"] = t.lowestAtWall;
    state.counters["hip_y_at_walls_max"] = t.highestAtWall;
    state.counters["hip_peak_y"] = t.peak;
    state.counters["launch_speed_min"] = t.slowestLaunch;
    state.counters["launch_speed_max"] = t.fastestLaunch;
    state.counters["platform_contacts"] = t.contacts;
    state.counters["bounces"] = t.bounces;
    state.counters["final_landings"] = t.finals;
    state.counters["final_while_rising"] = t.finalRising;
    state.counters["final_after_hard_fall"] = t.fastSoft;
}
// One pass already plays every seed, so the library is kept from repeating it to fill its minimum
// time.
BENCHMARK(Finales)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace

BENCHMARK_MAIN();
