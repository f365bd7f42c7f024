// The whole game headless on a level that holds one of every track object: the run passes a
// portal, gates, humans, a magnet, a building, spikes and a mine, and the run report's events
// and health timeline tell exactly that story.
#include <algorithm>
#include <deque>

#include "app/Report.h"
#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "content/gameplay/LevelFile.h"
#include "content/gameplay/LevelLibrary.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "game/gameplay/DebugScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerScript.h"
#include "game/gameplay/Settings.h"
#include "game/shell/HapticCooldown.h"
#include "game/shell/SA.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/Values.h"
#include "services/RunRecord.h"
#include "tests/support/SceneFixture.h"

using engine::Prefab;
using engine::Resources;
using engine::SceneManager;
using engine::Time;

namespace {
// A straight run; everything stands on the centre line the character keeps without a drag.
// The pair stands 2 to the right, so the centre line meets only its left gate.
const char* kEveryKind = R"({
  "points": [[0, 0, 0], [0, 0, 130], [0, 0, 260]],
  "objects": [
    {"kind": "portal", "distance": 20, "settings": {"gates": ["Fire"]}},
    {"kind": "gate", "distance": 35, "settings": {"op": "+10"}},
    {"kind": "gate_pair", "distance": 50, "offset": 2, "settings": {"left": "x2", "right": "-50"}},
    {"kind": "human", "distance": 65},
    {"kind": "magnet", "distance": 80},
    {"kind": "human", "distance": 84, "settings": {"count": 3}},
    {"kind": "building", "distance": 100, "settings": {"health": 8}},
    {"kind": "spikes", "distance": 120, "settings": {"length": 2}},
    {"kind": "mine", "distance": 140},
    {"kind": "gate", "distance": 160, "settings": {"op": "/2"}}
  ]
})";

class TrackScenario : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Values::privacyPolicyAccepted = true;
        Values::hapticAvailable = true;
    }
    std::deque<Prefab> prefabs;
};

// Health values from the timeline, with repeats of the same value dropped.
std::vector<int> HealthValues(const std::vector<HealthSample>& samples, size_t from) {
    std::vector<int> v;
    for (size_t i = from; i < samples.size(); ++i)
        if (v.empty() || v.back() != samples[i].health) v.push_back(samples[i].health);
    return v;
}
}  // namespace

TEST_F(TrackScenario, EveryTrackObjectActsOnTheRunAndTheReportTellsIt) {
    RegisterContent(ContentOptions{});
    auto level = std::make_shared<LevelFile>();
    std::string error;
    ASSERT_TRUE(LevelFile::Parse(kEveryKind, "EveryKind.json", *level, error)) << error;
    prefabs.push_back(LevelLibrary::MakePrefab(level, "Level1"));
    Resources::Replace("Levels/Level1", prefabs.back());

    SceneManager::LoadSceneImmediate(0);
    PlayerScript* p = nullptr;
    for (int i = 0; i < 600 && !p; ++i) {
        if (SceneManager::GetActiveScene().buildIndex() == 1 && GameManager::scr && GameManager::scr->lvl)
            p = PlayerScript::scr.get();
        Step();
    }
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->health, 10);
    StepSeconds(2.0);
    const size_t startSamples = RunRecord::health.size();
    Tap(360, 640);
    ASSERT_TRUE(SA::Hide::isGame);

    // Run until the character has passed the last object.
    for (int i = 0; i < 60 * 60 && p->splineFollower->distance() < 168.0f; ++i) Step();
    ASSERT_GE(p->splineFollower->distance(), 168.0f) << "the run stalled at " << p->splineFollower->distance();
    ASSERT_TRUE(p->isAlive());
    EXPECT_EQ(p->currentFus->name, "Human+Fire");

    // The health timeline: +10, x2, a human, three humans pulled in by the magnet, eight blows
    // at the building, the spikes, the mine, the divide gate.
    const std::vector<int> seen = HealthValues(RunRecord::health, startSamples);
    std::vector<int> expected{20, 40, 41, 42, 43, 44, 43, 42, 41, 40, 39, 38, 37, 36};
    ASSERT_GE(seen.size(), expected.size() + 3) << ::testing::PrintToString(seen);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + static_cast<long>(expected.size())), expected)
        << ::testing::PrintToString(seen);
    // Spikes: 1 on entering and 1 for every 0.375 s inside a 2-unit field, 1 to 3 in all.
    size_t i = expected.size();
    int afterSpikes = 36;
    while (i < seen.size() && seen[i] < afterSpikes && seen[i] >= 33) afterSpikes = seen[i++];
    EXPECT_GE(afterSpikes, 33);
    EXPECT_LE(afterSpikes, 35);
    ASSERT_EQ(seen.size(), i + 2) << ::testing::PrintToString(seen);
    EXPECT_EQ(seen[i], afterSpikes - 20) << "the mine";
    EXPECT_EQ(seen[i + 1], (afterSpikes - 20) / 2) << "the divide gate";
    EXPECT_EQ(p->health, (afterSpikes - 20) / 2);

    // The events: the level start, the fusion's design event, a light pulse per human and per
    // building floor, a medium one for the portal.
    const auto report = BuildReport(1, Time::frameCount, 0.0);
    ASSERT_TRUE(report.contains("health_timeline"));
    EXPECT_EQ(report["health_timeline"].size(), RunRecord::health.size());
    EXPECT_EQ(report["health_timeline"].back()["health"], p->health);
    int god = 0, start = 0, medium = 0, light = 0;
    for (const auto& e : report["events"]) {
        if (e.value("service", "") == "analytics" && e.value("kind", "") == "design") {
            EXPECT_EQ(e.value("name", ""), "God:Fire");
            ++god;
        }
        if (e.value("service", "") == "analytics" && e.value("status", "") == "start") ++start;
        if (e.value("service", "") == "haptics") (e.value("name", "") == "MediumImpact" ? medium : light)++;
    }
    EXPECT_EQ(god, 1);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(medium, 1) << "the portal";
    // Four humans and two floors want a light pulse; the haptic cool-down lets through some.
    EXPECT_GE(light, 1);
    EXPECT_LE(light, 6);
}
