// The sprint pays: level 1 of the shipped game, played through the real scene, the run left
// unsteered as a tap-only player leaves it, the sprint tapped at a fixed rate and the flight
// unsteered. Ten taps a second launch the end enemy harder than none and it lands farther; a
// landing on a platform becomes the level's record, shown on the win panel.
#include <cmath>
#include <string>

#include "app/Autopilot.h"
#include "content/GameContent.h"
#include "content/shell/WinBestText.h"
#include "engine/core/FindObjects.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Text.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/Data.h"
#include "game/shell/Records.h"
#include "game/shell/SA.h"
#include "game/shell/SaveFile.h"
#include "game/track/EndEnemy.h"
#include "services/RunRecord.h"
#include "tests/support/SceneFixture.h"

using engine::FindObjectsOfType;
using engine::InputEvent;
using engine::KeyCode;
using engine::Random;
using engine::SceneManager;
using engine::Screen;

class SprintPaysScenario : public SceneFixture {
protected:
    /// The win panel's record line after the latest Play, "" when it showed none.
    std::string bestLine;

    // Plays level 1 to its end with this seed, tapping `perSecond` times a second through the
    // sprint.
    LevelResult Play(int perSecond, int seed) {
        // Each play as a new process: a fresh engine, data folder and random seed, and a save
        // that has answered the privacy question.
        TearDown();
        SetUp();
        Random::InitState(static_cast<uint32_t>(seed));
        RegisterContent(ContentOptions{});
        Data data;
        data.privacyPolicyAccepted = true;
        data.firstStart = false;
        std::string error;
        EXPECT_TRUE(SaveFile::Write(SA::Hide::SavePath(), data, error)) << error;

        Autopilot pilot(1);
        bool started = false, sprinting = false;
        long frame = 0, sprintFrame = 0;
        engine().SetInputFeed([&](std::vector<InputEvent>& events) {
            ++frame;
            const float x = static_cast<float>(Screen::width) * 0.5f, y = static_cast<float>(Screen::height) * 0.3f;
            // The autopilot gives the start tap; then the finger leaves the screen.
            if (!started) {
                if (!SA::Hide::isGame) {
                    pilot.Think(events);
                    return;
                }
                started = true;
                events.push_back({InputEvent::Kind::FingerUp, 0, x, y, KeyCode::None});
                return;
            }
            PlayerScript* p = PlayerScript::scr.get();
            if (!sprinting && p && p->isTackleMode()) {
                sprinting = true;
                sprintFrame = frame;
            }
            // Only the sprint is tapped: no steering in flight, and no tap on the panel after it.
            EndEnemy* enemy = EndEnemy::scr.get();
            if (!sprinting || perSecond <= 0 || (enemy && enemy->isFlying())) return;
            const long since = frame - sprintFrame, every = 60 / perSecond;
            if (since % every == 0) events.push_back({InputEvent::Kind::FingerDown, 0, x, y, KeyCode::None});
            if (since % every == 1) events.push_back({InputEvent::Kind::FingerUp, 0, x, y, KeyCode::None});
        });
        SceneManager::LoadSceneImmediate(0);
        for (int f = 0; f < 60 * 150 && RunRecord::levels.empty(); ++f) Step();
        const LevelResult result = RunRecord::levels.empty() ? LevelResult{} : RunRecord::levels.back();
        // The win panel opens a second after a landing.
        Step(150);
        bestLine.clear();
        for (WinBestText* line : FindObjectsOfType<WinBestText>())
            if (line->text && line->text->enabled()) bestLine = line->text->text;
        engine().SetInputFeed(nullptr);
        return result;
    }
};

TEST_F(SprintPaysScenario, TenTapsASecondLaunchHarderAndLandFartherThanNone) {
    // Where an unsteered flight comes to rest depends on the platforms under it, which each seed
    // lays out anew; over three seeds the harder launch carries it farther.
    double noneFlight = 0, tenFlight = 0;
    for (int seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const LevelResult none = Play(0, seed);
        const LevelResult ten = Play(10, seed);
        ASSERT_EQ(none.outcome, "win");
        ASSERT_EQ(ten.outcome, "win");
        EXPECT_EQ(ten.number, 1);
        // No taps: the sprint drifts up to the base speed 7, so 7 x 0.5 + (stage + 1) x 6.
        EXPECT_NEAR(std::fmod(none.launchForce - 3.5, 6.0), 0.0, 1e-3) << none.launchForce;
        EXPECT_GT(ten.launchForce, none.launchForce + 5.0);
        noneFlight += none.flightDistance / 3.0;
        tenFlight += ten.flightDistance / 3.0;
        // The last play's landing is a fresh data folder's first record, shown as just set.
        if (ten.landedMultiplier > 0) {
            EXPECT_EQ(Records::Best(1), ten.landedMultiplier);
            EXPECT_EQ(bestLine, WinBestText::Line(ten.landedMultiplier, true));
        } else {
            EXPECT_EQ(bestLine, "");
        }
        RecordProperty("seed" + std::to_string(seed),
                       std::to_string(none.flightDistance) + " / " + std::to_string(ten.flightDistance) + " units, " +
                           std::to_string(none.landedMultiplier) + " / " + std::to_string(ten.landedMultiplier) + "X");
    }
    EXPECT_GT(tenFlight, noneFlight * 1.3) << "none: " << noneFlight << " units, ten: " << tenFlight;
}
