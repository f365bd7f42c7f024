/*
 * Drives touches, keys and a JSON script through the input code and checks what a game reads in
 * each frame. The scene tests queue events with the fixture's helpers and read Input after the
 * Step that takes them in, so queueing, stepping and checking must keep their order. The script
 * test needs no scene and asks the parsed script for its events directly.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"
#include "tests/support/SceneFixture.h"

using engine::Input;
using engine::InputEvent;
using engine::InputScript;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vec2;

namespace {
class InputTest : public SceneFixture {};
}  // namespace

// The delta covers one frame: 140 - 100 = 40, then zero once the finger rests. An ended touch is
// still listed for its last frame and gone in the next. The finger also acts as mouse button 0.
TEST_F(InputTest, TouchPhasesAndDeltasAcrossFrames) {
    TouchDown(100, 200);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    TouchMove(140, 200);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(40, 0));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    TouchUp(140, 200);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// Both events arrive before one Step, yet the end is held back a frame, so a game that polls once
// per frame misses neither phase.
TEST_F(InputTest, DownAndUpInOneFrameStillBeginsThenEnds) {
    TouchDown(10, 10);
    TouchUp(10, 10);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeysReportDownHeldAndUp) {
    KeyDown(KeyCode::F);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F));
    EXPECT_TRUE(Input::GetKey(KeyCode::F));
    KeyUp(KeyCode::F);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F));
    EXPECT_FALSE(Input::GetKey(KeyCode::F));
}

TEST(InputScriptTest, ParsesTapsAndKeysAndNamesTheBadEntry) {
    InputScript s;
    std::string err;
    ASSERT_TRUE(s.Parse(R"([{"frame":3,"kind":"tap","x":5,"y":6},{"frame":4,"kind":"key","key":"f"}])", "t.json", err))
        << err;
    // A tap or key entry gives two events in neighbouring frames. The tap at 3 reaches into 4 and
    // the key at 4 into 5, hence sizes 1, 2, 1 and a last frame of 5.
    std::vector<InputEvent> f3, f4, f5;
    s.EventsForFrame(3, f3);
    s.EventsForFrame(4, f4);
    s.EventsForFrame(5, f5);
    ASSERT_EQ(f3.size(), 1u);
    EXPECT_EQ(f3[0].kind, InputEvent::Kind::FingerDown);
    ASSERT_EQ(f4.size(), 2u);
    EXPECT_EQ(f5.size(), 1u);
    EXPECT_EQ(s.lastFrame(), 5);

    struct Bad {
        const char* text;
        const char* mentions;
    } bad[] = {{"{}", "array"},
               {R"([{"kind":"tap"}])", "entry 0: field \"frame\""},
               {R"([{"frame":1,"kind":"swipe"}])", "field \"kind\""},
               {R"([{"frame":1,"kind":"key","key":"nokey"}])", "field \"key\""},
               {R"([{"frame":1,"kind":"down","x":"a"}])", "\"x\""}};
    // A refusal must name both the file and the faulty part, so that a script's writer can find
    // the entry.
    for (auto& b : bad) {
        EXPECT_FALSE(s.Parse(b.text, "bad.json", err)) << b.text;
        EXPECT_NE(err.find(b.mentions), std::string::npos) << err;
        EXPECT_NE(err.find("bad.json"), std::string::npos);
    }
}
