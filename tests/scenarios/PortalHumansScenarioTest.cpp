// What the player sees of the humans on the real templates, before and after a portal: a
// figure whenever no element pickup stands in for it (a Human fusion has none), the pickup when
// one does. And a gate's only feedback is its popup and the change of health: no sound.
#include <deque>
#include <memory>

#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "content/gameplay/LevelFile.h"
#include "content/gameplay/LevelLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Audio.h"
#include "engine/spline/SplineFollower.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"
#include "game/track/HumanScript.h"
#include "tests/support/SceneFixture.h"

using engine::Audio;
using engine::GameObject;
using engine::Prefab;
using engine::Ref;
using engine::Resources;
using engine::SceneManager;
using engine::SoundCue;

namespace {
// A straight run on the centre line: the portal's one gate, a +10 gate, then humans well apart
// from both so that the gate's moment holds no other contact.
std::string Level(const std::string& portalKind) {
    // The raw string is split so that portalKind lands inside the quotes of the gates list. The
    // two human entries give 1 + 3 = 4 humans, the number the test expects alive. Distances matter
    // too: the test stops at 35 and 55, on either side of the +10 gate at 45 and short of the
    // first human at 80.
    return R"({
  "points": [[0, 0, 0], [0, 0, 100], [0, 0, 200]],
  "objects": [
    {"kind": "portal", "distance": 20, "settings": {"gates": [")" +
           portalKind + R"("]}},
    {"kind": "gate", "distance": 45, "settings": {"op": "+10"}},
    {"kind": "human", "distance": 80, "offset": 3},
    {"kind": "human", "distance": 90, "offset": -3, "settings": {"count": 3}}
  ]
})";
}

// Adds up the play counts of the cues from 0 to Count - 1, so comparing two totals shows whether
// any cue played in between, whichever it was.
int SoundsPlayed() {
    int n = 0;
    for (int i = 0; i < static_cast<int>(SoundCue::Count); ++i) n += Audio::PlayedCount(static_cast<SoundCue>(i));
    return n;
}

// fire is a subset of pickups: a shown fire pickup raises both counts.
struct Seen {
    int alive = 0, figures = 0, pickups = 0, fire = 0;
};

Seen Look() {
    Seen s;
    for (const auto& h : GameManager::scr->lvl->humans) {
        HumanScript* human = h.get();
        // Entries whose human is gone or no longer alive add to none of the counts.
        if (!human || !human->alive) continue;
        ++s.alive;
        // Tests the whole parent chain, so a figure under a switched-off parent counts as hidden.
        auto shown = [](const Ref<GameObject>& go) { return go && go->activeInHierarchy(); };
        if (shown(human->human)) ++s.figures;
        // Counts pickups, not humans: one human showing two of them would add 2.
        for (const Ref<GameObject>* p : {&human->fire, &human->water, &human->light, &human->heart})
            if (shown(*p)) ++s.pickups;
        if (shown(human->fire)) ++s.fire;
    }
    return s;
}

class PortalHumansScenario : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ResetGameProcessState();
        // Set after the reset so that the reset cannot undo it; StartLevel sends no tap to answer
        // the privacy question.
        Values::privacyPolicyAccepted = true;
    }
    void TearDown() override {
        ResetGameProcessState();
        SceneFixture::TearDown();
    }
    PlayerScript* StartLevel(const std::string& portalKind) {
        RegisterContent(ContentOptions{});
        auto level = std::make_shared<LevelFile>();
        std::string error;
        // EXPECT rather than ASSERT, because gtest's fatal checks only compile in functions
        // returning void.
        EXPECT_TRUE(LevelFile::Parse(Level(portalKind), "Portal.json", *level, error)) << error;
        prefabs.push_back(LevelLibrary::MakePrefab(level, "Level1"));
        // The replacement has to be in place before the scene load below, or the shipped level
        // would be used.
        Resources::Replace("Levels/Level1", prefabs.back());
        SceneManager::LoadSceneImmediate(0);
        // Gives up after 600 steps without failing by itself; the caller checks the returned
        // player for null.
        for (int i = 0; i < 600; ++i) {
            if (SceneManager::GetActiveScene().buildIndex() == 1 && GameManager::scr && GameManager::scr->lvl) break;
            Step();
        }
        StepSeconds(2.0);
        return PlayerScript::scr.get();
    }
    void RunTo(PlayerScript& p, float distance) {
        for (int i = 0; i < 60 * 30 && p.splineFollower->distance() < distance; ++i) Step();
        // A failure here leaves only this helper; the test body carries on after the call.
        ASSERT_GE(p.splineFollower->distance(), distance);
    }
    // A deque, since push_back leaves references to earlier elements valid when the second case
    // adds its prefab.
    std::deque<Prefab> prefabs;
};
}  // namespace

TEST_F(PortalHumansScenario, FiguresShowUnlessAPickupStandsInAndGatesMakeNoSound) {
    struct Case {
        const char* portal;
        bool fireShown;  // the pickup stands in for the figure
    } cases[] = {{"Human", false}, {"Fire", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portal);
        // gtest has already run SetUp before the body, so each case first closes the open fixture
        // and then starts afresh. The last case is closed by gtest's own TearDown.
        TearDown();
        SetUp();
        PlayerScript* p = StartLevel(c.portal);
        ASSERT_NE(p, nullptr);
        Seen before = Look();
        ASSERT_EQ(before.alive, 4);
        EXPECT_EQ(before.figures, 4) << "the humans are visible before any portal";
        EXPECT_EQ(before.pickups, 0);

        Tap(360, 640);
        ASSERT_TRUE(SA::Hide::isGame);
        RunTo(*p, 35.0f);
        // Fatal because the next line reads index 1.
        ASSERT_EQ(p->myFusions.size(), 2u);
        EXPECT_EQ(p->myFusions[1], c.fireShown ? PortalFusion::Fire : PortalFusion::Human);
        Seen after = Look();
        ASSERT_EQ(after.alive, 4);
        EXPECT_EQ(after.figures, c.fireShown ? 0 : 4);
        EXPECT_EQ(after.pickups, c.fireShown ? 4 : 0);
        // Equal to the pickup count, so with Fire every pickup shown is the fire one.
        EXPECT_EQ(after.fire, c.fireShown ? 4 : 0);

        // Sampled after the portal, so whatever it played or changed is left out of the
        // comparison.
        int health = p->health, sounds = SoundsPlayed();
        RunTo(*p, 55.0f);
        EXPECT_EQ(p->health, health + 10) << "the gate was taken";
        EXPECT_EQ(SoundsPlayed(), sounds) << "a gate plays no sound";
    }
}
