// The autopilot plays like a player's finger and nothing more: between the end of one frame and
// the start of the next it only hands the game touches. The character's place, its health, the
// clock's pace and the level's state are exactly as the last frame left them after it decided;
// a bot that moved the character itself would still win its levels, and only this shows it.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/spline/SplineFollower.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"
#include "tests/support/GameSession.h"
#include "tests/support/SceneFixture.h"

using engine::InputEvent;
using engine::Quat;
using engine::SplineFollower;
using engine::Time;
using engine::Vec3;

namespace {
// What a frame leaves behind that a touch must not change before the next frame runs.
struct GameState {
    bool character = false;
    Vec3 position;
    Quat rotation;
    int health = 0;
    float along = 0.0f;
    bool following = false;
    float timeScale = 1.0f;
    bool running = false;
    int level = 0;

    static GameState Now() {
        GameState s;
        if (PlayerScript* p = PlayerScript::scr.get()) {
            s.character = true;
            s.position = p->transform()->position();
            s.rotation = p->transform()->rotation();
            s.health = p->health;
            if (SplineFollower* f = p->splineFollower.get()) {
                s.along = f->distance();
                s.following = f->follow;
            }
        }
        s.timeScale = Time::timeScale;
        s.running = SA::Hide::isGame;
        s.level = Values::currentLevel;
        return s;
    }
    bool operator==(const GameState& o) const {
        return character == o.character && position == o.position && rotation == o.rotation && health == o.health &&
               along == o.along && following == o.following && timeScale == o.timeScale && running == o.running &&
               level == o.level;
    }
};
}  // namespace

class AutopilotTouchesOnly : public SceneFixture {};

TEST_F(AutopilotTouchesOnly, ItChangesNoGameStateAndSendsFingersOnly) {
    GameSession::Options o;
    o.dataDir = dataDir;
    o.levels = 2;
    GameSession session(o);
    GameState before;
    long frames = 0, changed = 0, touches = 0, keys = 0, steered = 0;
    session.onInput = [&](std::vector<InputEvent>& out) {
        if (!(GameState::Now() == before)) ++changed;
        for (const InputEvent& e : out) {
            if (e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp)
                ++keys;
            else
                ++touches;
            if (e.kind == InputEvent::Kind::FingerMove && SA::Hide::isGame) ++steered;
        }
    };
    do {
        before = GameState::Now();
        ++frames;
    } while (session.Step());
    EXPECT_TRUE(session.finished()) << (session.problems().empty() ? "" : session.problems().front());
    EXPECT_EQ(changed, 0) << "of " << frames << " frames";
    EXPECT_EQ(keys, 0);
    // It did play: it tapped the levels and their panels and steered on the way.
    EXPECT_GT(touches, 10);
    EXPECT_GT(steered, 10);
}
