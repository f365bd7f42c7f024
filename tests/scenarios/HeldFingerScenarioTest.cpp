// Shipped levels played headless by a careless player: one tap to start, a short drag to one
// side, and the finger left resting on the glass from then on. The road holds the character at
// its edge (on the narrowest shipped road too), the run meets what stands there, and the level
// still comes to an end.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/Autopilot.h"
#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "content/gameplay/CharacterTemplate.h"
#include "content/gameplay/LevelFile.h"
#include "content/gameplay/LevelLibrary.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/spline/SplineFollower.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"
#include "services/RunRecord.h"
#include "tests/support/SceneFixture.h"

using engine::SceneManager;
using engine::Time;

namespace {
struct HeldCase {
    int level;
    float dragPx;  // the drag's whole movement, over six frames, on a 720-wide screen
};

std::string CaseName(const ::testing::TestParamInfo<HeldCase>& info) {
    return "Level" + std::to_string(info.param.level) + (info.param.dragPx > 0 ? "Right" : "Left");
}
}  // namespace

class HeldFinger : public SceneFixture, public ::testing::WithParamInterface<HeldCase> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Values::privacyPolicyAccepted = true;
    }
};

TEST_P(HeldFinger, StaysOnTheRoadMeetsWhatStandsThereAndTheLevelEnds) {
    const HeldCase c = GetParam();
    Values::currentLevel = c.level - 1;
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(0);
    PlayerScript* p = nullptr;
    for (int i = 0; i < 600 && !p; ++i) {
        Step();
        if (SceneManager::GetActiveScene().buildIndex() == 1 && GameManager::scr && GameManager::scr->lvl)
            p = PlayerScript::scr.get();
    }
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(GameManager::scr->lvl->gameObject()->name, "Level" + std::to_string(c.level));
    StepSeconds(2.0);  // the fade into the game scene
    Tap(360, 640);
    ASSERT_TRUE(SA::Hide::isGame);
    size_t healthAtStart = RunRecord::health.size();

    TouchDown(360, 500);
    Step();
    for (int i = 1; i <= 6; ++i) {
        TouchMove(360 + c.dragPx * static_cast<float>(i) / 6.0f, 500);
        Step();
    }
    // From here the finger rests: no more events until the level has ended.
    float worst = 0.0f;
    bool reachedEdge = false, sprinted = false;
    const double limit = Time::unscaledTimeAsDouble + 240.0;
    while (RunRecord::levels.empty() && Time::unscaledTimeAsDouble < limit) {
        Step();
        if (!PlayerScript::scr) continue;
        if (p->isTackleMode()) {
            sprinted = true;
            continue;
        }
        if (!p->isAlive()) continue;
        float offset = p->RoadOffset();
        worst = std::max(worst, std::fabs(offset));
        reachedEdge = reachedEdge || std::fabs(offset) >= p->RoadLimit() - 0.01f;
    }
    ASSERT_EQ(RunRecord::levels.size(), 1u) << "the level had not ended after 240 s";
    const LevelResult& result = RunRecord::levels.front();
    EXPECT_EQ(result.number, c.level);
    EXPECT_TRUE(result.outcome == "win" || result.outcome == "lose") << result.outcome;
    RecordProperty("outcome", result.outcome);
    RecordProperty("seconds", std::to_string(Time::unscaledTimeAsDouble));
    RecordProperty("health", result.finalHealth);
    ASSERT_TRUE(PlayerScript::scr);
    EXPECT_TRUE(reachedEdge) << "the drag never carried the character to the edge";
    EXPECT_LE(worst, p->RoadLimit() + 1e-3f) << "the character left the road";
    // The same edge as the level file, the character's template and the bot see it: the side
    // of the body reaches the edge of the road the file gives and no further, and the bot aims
    // short of where the character is held by its margin alone.
    LevelFile file;
    std::string error;
    ASSERT_TRUE(
        LevelFile::Load(LevelLibrary::DefaultFolder() + "/Level" + std::to_string(c.level) + ".json", file, error))
        << error;
    EXPECT_EQ(p->RoadWidth(), file.roadWidth);
    EXPECT_EQ(p->HalfWidth(), CharacterTemplate::kHalfWidth);
    EXPECT_LE(worst + CharacterTemplate::kHalfWidth, file.roadWidth * 0.5f + 1e-3f) << "the body went over the edge";
    EXPECT_GT(worst + CharacterTemplate::kHalfWidth, file.roadWidth * 0.5f - 0.01f) << "the body stopped short";
    EXPECT_NEAR(Autopilot::AimLimit(*p), p->RoadLimit() - Autopilot::kAimInside, 1e-5f);
    // Standing at the edge is no hiding place: the run met gates, humans or hazards there (a
    // mine flush with the edge may end it at the first of them).
    EXPECT_TRUE(RunRecord::health.size() > healthAtStart + 1 ||
                (result.outcome == "lose" && RunRecord::health.size() > healthAtStart))
        << "nothing on the road changed the health";
    if (result.outcome == "win") EXPECT_TRUE(sprinted) << "won without the sprint";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, HeldFinger,
                         ::testing::Values(HeldCase{1, 40.0f}, HeldCase{1, -40.0f}, HeldCase{5, 40.0f},
                                           HeldCase{6, 40.0f}, HeldCase{12, -40.0f}),
                         CaseName);
