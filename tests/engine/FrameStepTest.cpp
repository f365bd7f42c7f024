#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/runtime/Engine.h"
#include "tests/support/SceneFixture.h"

using engine::Engine;
using engine::Input;
using engine::InputEvent;
using engine::WebPlatform;

namespace {
using FrameStepTest = SceneFixture;

// One input feed: the device's own events come first, then the feed's (script, autopilot), and
// both are in the very frame they were fed to.
TEST_F(FrameStepTest, TheFeedsTouchesFollowTheDevicesInTheSameFrame) {
    int calls = 0;
    engine().SetInputFeed([&](std::vector<InputEvent>& events) {
        ++calls;
        if (calls == 1) events.push_back({InputEvent::Kind::FingerDown, 1, 300, 400});
    });
    TouchDown(100, 200, 0);
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.x, 300.0f);
    Step(2);
    EXPECT_EQ(calls, 3);
    engine().SetInputFeed(nullptr);
}

// The native loop: the checks around each frame decide, `finished` runs once after the last.
TEST_F(FrameStepTest, RunStepsUntilACheckSaysStopAndFinishesOnce) {
    int before = 0, after = 0, finished = 0;
    long framesAtStart = engine().framesRun();
    Engine::Loop loop;
    loop.beforeFrame = [&] { return ++before <= 5; };
    loop.afterFrame = [&](bool more) { return more && ++after < 100; };
    loop.finished = [&] { ++finished; };
    engine().Run(loop);
    EXPECT_EQ(engine().framesRun() - framesAtStart, 5);
    EXPECT_EQ(after, 5);
    EXPECT_EQ(finished, 1);

    // An after-frame check that stops ends the loop after that frame.
    framesAtStart = engine().framesRun();
    loop.beforeFrame = nullptr;
    loop.afterFrame = [&](bool) { return engine().framesRun() - framesAtStart < 3; };
    engine().Run(loop);
    EXPECT_EQ(engine().framesRun() - framesAtStart, 3);
    EXPECT_EQ(finished, 2);
}

// What a page opens for an address the game asks for: shipped pages on the game's own site,
// web addresses as they are, nothing else (no script, no other file, no way out of the folder).
TEST(WebPageAddress, ShippedPagesMapOntoTheSiteAndAnythingElseIsRefused) {
    struct Case {
        const char* url;
        const char* page;
    } cases[] = {
        {"file:///assets/privacy/privacy-policy.html", "privacy/privacy-policy.html"},
        {"https://example.org/privacy", "https://example.org/privacy"},
        {"http://example.org/a?b=c", "http://example.org/a?b=c"},
        {"file:///assets/../etc/passwd", ""},
        {"file:///etc/passwd", ""},
        {"file:///assets/", ""},
        {"javascript:alert(1)", ""},
        {"data:text/html,<b>x</b>", ""},
        {"https://example.org/\"onload=\"x", ""},
        {"https://example.org/\nx", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WebPlatform::PageAddress(c.url, "/assets"), c.page) << c.url;
}
}  // namespace
