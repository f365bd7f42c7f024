// Touches the autopilot did not make, from a second finger: one that starts a level before the
// bot's own tap, and one that taps the screen after a level has ended. Either way the levels
// go on being played to their end panels, one after the other.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vec2.h"
#include "engine/ui/EventSystem.h"
#include "game/gameplay/GameManager.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"
#include "services/RunRecord.h"
#include "tests/support/GameSession.h"
#include "tests/support/SceneFixture.h"

using engine::EventSystem;
using engine::InputEvent;
using engine::KeyCode;
using engine::Log;
using engine::Ref;
using engine::Screen;
using engine::Time;
using engine::Vec2;

class OtherTouches : public SceneFixture {};

TEST_F(OtherTouches, ALevelStartedByAnotherFingerIsStillPlayedToItsEnd) {
    GameSession::Options o;
    o.dataDir = dataDir;
    o.levels = 3;
    o.checkEveryFrames = 30;
    GameSession session(o);
    Ref<GameManager> seen;
    double since = 0;
    int phase = 0;  // 0 waiting, 1 finger down, 2 done for this scene
    int earlyStarts = 0;
    session.onInput = [&](std::vector<InputEvent>& out) {
        GameManager* gm = GameManager::scr.get();
        if (gm && seen.get() != gm) {
            seen = gm;
            since = Time::unscaledTimeAsDouble;
            phase = 0;
        }
        // The bot waits half a second in a fresh scene; this finger comes in before it.
        Vec2 spot{Screen::width * 0.5f, Screen::height * 0.45f};
        if (gm && phase == 0 && Time::unscaledTimeAsDouble - since > 0.2 && !EventSystem::RaycastObject(spot)) {
            out.push_back({InputEvent::Kind::FingerDown, 1, spot.x, spot.y, KeyCode::None});
            phase = 1;
        } else if (phase == 1) {
            out.push_back({InputEvent::Kind::FingerUp, 1, spot.x, spot.y, KeyCode::None});
            phase = 2;
            ++earlyStarts;
        }
    };
    EXPECT_TRUE(session.Play());
    EXPECT_EQ(RunRecord::levels.size(), 3u);
    EXPECT_GE(earlyStarts, 3);
    EXPECT_FALSE(Log::Contains("no end panel came up")) << "the bot lost track of a level it did not start";
    for (const std::string& p : session.problems()) ADD_FAILURE() << p;
}

// A tap after the end restarts the running flag (as a tap outside the interface does whenever no
// level runs); the reload that follows must not carry it into the next level, or no tap could
// ever start that one.
TEST_F(OtherTouches, ATapAfterALevelEndedDoesNotLockTheNextLevel) {
    GameSession::Options o;
    o.dataDir = dataDir;
    o.levels = 3;
    o.maxSeconds = 400;
    GameSession session(o);
    Ref<GameManager> tappedIn;
    int phase = 0;
    int lateTaps = 0;
    bool carried = false;
    Ref<GameManager> seen;
    session.onInput = [&](std::vector<InputEvent>& out) {
        GameManager* gm = GameManager::scr.get();
        if (gm && seen.get() != gm) {
            seen = gm;
            carried = carried || SA::Hide::isGame;
        }
        Vec2 spot{Screen::width * 0.5f, Screen::height * 0.45f};
        if (phase == 1) {
            out.push_back({InputEvent::Kind::FingerUp, 1, spot.x, spot.y, KeyCode::None});
            phase = 0;
            ++lateTaps;
        } else if (gm && tappedIn.get() != gm && Values::levelCompleted.has_value() &&
                   !EventSystem::RaycastObject(spot)) {
            out.push_back({InputEvent::Kind::FingerDown, 1, spot.x, spot.y, KeyCode::None});
            tappedIn = gm;
            phase = 1;
        }
    };
    EXPECT_TRUE(session.Play());
    EXPECT_EQ(RunRecord::levels.size(), 3u);
    EXPECT_GE(lateTaps, 2);
    EXPECT_FALSE(carried) << "a new level began with the running flag already set";
    for (const std::string& p : session.problems()) ADD_FAILURE() << p;
}
