#if VALTORIS_HAVE_DESKTOP
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/VirtualDisplay.h"
#include "tests/support/SceneFixture.h"

namespace {
// The desktop backend's input mapping, fed with synthetic SDL events on a hidden 400 x 800
// window: the mouse is finger 0 with the origin at the bottom left, touches SDL turned into
// mouse events are dropped, real fingers take the first free slot, focus loss lifts every
// finger and stops the clock.
class SdlPlatformTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        if (!VirtualDisplay::EnsureDisplay() || !SdlPlatform::DisplayAvailable()) GTEST_SKIP() << "no display";
        SdlPlatform::Options o;
        o.hidden = true;
        o.audio = false;
        o.width = 400;
        o.height = 800;
        window = std::make_unique<SdlPlatform>(o);
        if (!window->ok()) GTEST_SKIP() << window->error();
        std::vector<InputEvent> drain;
        window->PollEvents(drain);
    }
    void TearDown() override {
        window.reset();
        SceneFixture::TearDown();
    }
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    std::vector<InputEvent> Poll(bool* keepGoing = nullptr) {
        std::vector<InputEvent> out;
        bool k = window->PollEvents(out);
        if (keepGoing) *keepGoing = k;
        return out;
    }
    std::unique_ptr<SdlPlatform> window;
};
}  // namespace

TEST_F(SdlPlatformTest, MouseIsTheFirstFingerAndTouchMouseEventsAreDropped) {
    Mouse(SDL_MOUSEMOTION, 10, 10);  // not held: no finger
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Mouse(SDL_MOUSEMOTION, 120, 220);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);  // SDL's copy of a touch
    Mouse(SDL_MOUSEBUTTONUP, 130, 230);
    auto evs = Poll();
    ASSERT_EQ(evs.size(), 3u);
    EXPECT_EQ(evs[0].kind, InputEvent::Kind::FingerDown);
    EXPECT_EQ(evs[0].finger, 0);
    EXPECT_FLOAT_EQ(evs[0].x, 100.0f);
    EXPECT_FLOAT_EQ(evs[0].y, 600.0f) << "y counts from the bottom";
    EXPECT_EQ(evs[1].kind, InputEvent::Kind::FingerMove);
    EXPECT_FLOAT_EQ(evs[1].y, 580.0f);
    EXPECT_EQ(evs[2].kind, InputEvent::Kind::FingerUp);
}

TEST_F(SdlPlatformTest, RealFingersTakeFreeSlotsAndAreClampedToTheWindow) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 9, 1.4f, -0.2f);  // letterboxed: outside the window
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 11, 0.1f, 0.1f);
    auto evs = Poll();
    ASSERT_EQ(evs.size(), 5u);
    EXPECT_EQ(evs[0].finger, 0) << "with the mouse up the first finger is finger 0";
    EXPECT_FLOAT_EQ(evs[0].x, 100.0f);
    EXPECT_FLOAT_EQ(evs[0].y, 400.0f);
    EXPECT_EQ(evs[1].finger, 1);
    EXPECT_FLOAT_EQ(evs[1].x, 400.0f);
    EXPECT_FLOAT_EQ(evs[1].y, 800.0f);
    EXPECT_EQ(evs[2].kind, InputEvent::Kind::FingerMove);
    EXPECT_EQ(evs[2].finger, 0);
    EXPECT_EQ(evs[3].kind, InputEvent::Kind::FingerUp);
    EXPECT_EQ(evs[4].finger, 0) << "a lifted finger's slot is free again";
}

TEST_F(SdlPlatformTest, FocusLossLiftsFingersAndStopsTheClockAndQuitEndsTheLoop) {
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    Poll();
    window->FrameSeconds();
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(lost);
    auto evs = Poll();
    ASSERT_EQ(evs.size(), 1u);
    EXPECT_EQ(evs[0].kind, InputEvent::Kind::FingerUp);
    EXPECT_FALSE(Application::isFocused);
    SDL_Delay(30);
    EXPECT_EQ(window->FrameSeconds(), 0.0) << "no game time passes out of focus";
    SDL_Event gained = lost;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(gained);
    Poll();
    EXPECT_TRUE(Application::isFocused);
    EXPECT_LT(window->FrameSeconds(), 0.02) << "the time away is not one long frame";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    bool keepGoing = true;
    Poll(&keepGoing);
    EXPECT_FALSE(keepGoing);
}

TEST_F(SdlPlatformTest, OnlyWebAddressesAreOpened) {
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://ok.example/\nrm -rf", "--help"}) {
        EXPECT_FALSE(window->OpenURL(bad)) << bad;
    }
    EXPECT_TRUE(Log::Contains("OpenURL: refused"));
}
#endif
