// The sprint pays: level 1 of the shipped game, played through the real scene by the autopilot
// up to the sprint, then tapped at a fixed rate and left unsteered in flight. Ten taps a second
// launch the end enemy harder than none, and it lands farther.
#include "app/Autopilot.h"
#include <cmath>

#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/gameplay/PlayerScript.h"
#include "game/track/EndEnemy.h"
#include "services/RunRecord.h"
#include "tests/support/SceneFixture.h"

class SprintPaysScenario : public SceneFixture {
protected:
    // Plays level 1 to its end; from the sprint on the finger taps `perSecond` times a second.
    LevelResult Play(int perSecond) {
        ResetGameProcessState();
        Autopilot pilot(1);
        bool sprinting = false;
        long frame = 0, sprintFrame = 0;
        engine().SetInputFeed([&](std::vector<InputEvent>& events) {
            ++frame;
            PlayerScript* p = PlayerScript::scr.get();
            const bool sprint = sprinting || (p && p->isTackleMode());
            if (!sprint) {
                pilot.Think(events);
                return;
            }
            const float x = static_cast<float>(Screen::width) * 0.5f, y = static_cast<float>(Screen::height) * 0.3f;
            if (!sprinting) {
                // The autopilot's finger leaves the screen; from here on this one taps.
                sprinting = true;
                sprintFrame = frame;
                events.push_back({InputEvent::Kind::FingerUp, 0, x, y, KeyCode::None});
                return;
            }
            if (perSecond <= 0) return;
            const long since = frame - sprintFrame, every = 60 / perSecond;
            if (since % every == 0) events.push_back({InputEvent::Kind::FingerDown, 0, x, y, KeyCode::None});
            if (since % every == 1) events.push_back({InputEvent::Kind::FingerUp, 0, x, y, KeyCode::None});
        });
        SceneManager::LoadSceneImmediate(0);
        const size_t before = RunRecord::levels.size();
        for (int f = 0; f < 60 * 150 && RunRecord::levels.size() == before; ++f) Step();
        engine().SetInputFeed(nullptr);
        return RunRecord::levels.size() > before ? RunRecord::levels.back() : LevelResult{};
    }
};

TEST_F(SprintPaysScenario, TenTapsASecondLaunchHarderAndLandFartherThanNone) {
    RegisterContent(ContentOptions{});
    const LevelResult none = Play(0);
    const LevelResult ten = Play(10);
    ASSERT_EQ(none.outcome, "win");
    ASSERT_EQ(ten.outcome, "win");
    // No taps: the sprint drifts up to the base speed 7, so 7 x 0.5 + (stage + 1) x 6.
    EXPECT_NEAR(std::fmod(none.launchForce - 3.5, 6.0), 0.0, 1e-3) << none.launchForce;
    EXPECT_GT(ten.launchForce, none.launchForce + 5.0);
    EXPECT_GT(ten.flightDistance, none.flightDistance + 20.0)
        << "none: " << none.flightDistance << " units, ten: " << ten.flightDistance;
    RecordProperty("flight_none", std::to_string(none.flightDistance));
    RecordProperty("flight_ten", std::to_string(ten.flightDistance));
}
