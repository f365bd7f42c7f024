// A whole level of the shipped game, headless, played by the autopilot through touches only:
// the privacy question, the start tap, the run, the sprint the level file starts, slow motion
// within reach, the enemy's flight over the platforms, the win and the panel that follows.
#include <algorithm>

#include "app/Autopilot.h"
#include "content/GameContent.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/gameplay/DebugScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerScript.h"
#include "game/gameplay/Settings.h"
#include "game/shell/HapticCooldown.h"
#include "game/shell/SA.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/Values.h"
#include "game/track/EndEnemy.h"
#include "game/track/EndPlatte.h"
#include "services/RunRecord.h"
#include "tests/support/SceneFixture.h"
#include "content/ProcessState.h"

class FinaleScenario : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Reset();
    }
    void TearDown() override {
        Reset();
        SceneFixture::TearDown();
    }
    static void Reset() {
        ResetGameProcessState();
    }
};

TEST_F(FinaleScenario, AutopilotPlaysLevelOneThroughTheSprintAndTheFlightToAWin) {
    Autopilot pilot(1);
    engine().SetInputFeed([&](std::vector<InputEvent>& events) { pilot.Think(events); });
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(0);

    bool sprinted = false, flew = false;
    float slowest = 1.0f, fastest = 1.0f;
    int platforms = 0;
    bool landed = false;
    for (int frame = 0; frame < 60 * 150 && !pilot.finished(); ++frame) {
        Step();
        if (PlayerScript* p = PlayerScript::scr.get()) sprinted = sprinted || p->isTackleMode();
        if (EndEnemy* e = EndEnemy::scr.get()) flew = flew || e->isFlying();
        landed = landed || EndPlatte::platte;
        if (flew)
            fastest = std::max(fastest, Time::timeScale);
        else
            slowest = std::min(slowest, Time::timeScale);
        if (platforms == 0 && GameManager::scr && GameManager::scr->spawnedEndRoad())
            platforms =
                static_cast<int>(GameManager::scr->spawnedEndRoad()->GetComponentsInChildren<EndPlatte>().size());
    }
    ASSERT_TRUE(pilot.finished());
    EXPECT_TRUE(Values::privacyPolicyAccepted);  // accepted with a tap on the dialog
    EXPECT_EQ(platforms, 100);
    EXPECT_TRUE(sprinted);
    EXPECT_TRUE(flew);
    // Steered over the row, it came down softly on a platform, which decided the win.
    EXPECT_TRUE(landed);
    EXPECT_LE(slowest, 0.26f);  // the approach ran at a quarter speed
    EXPECT_GT(fastest, 1.2f);   // the flight faster than normal
    ASSERT_EQ(RunRecord::levels.size(), 1u);
    EXPECT_EQ(RunRecord::levels[0].number, 1);
    EXPECT_EQ(RunRecord::levels[0].outcome, "win");
    EXPECT_GT(RunRecord::levels[0].finalHealth, 0);
    // The win is saved: the next attempt plays level 2.
    EXPECT_EQ(Values::currentLevel, 1);
}
