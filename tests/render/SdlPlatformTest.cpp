#if VALTORIS_HAVE_DESKTOP
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/VirtualDisplay.h"
#include "game/shell/PrivacyDialog.h"
#include "game/shell/SettingsFile.h"
#include "tests/support/SceneFixture.h"

using engine::Application;
using engine::InputEvent;
using engine::Log;
using engine::SdlPlatform;
using engine::VirtualDisplay;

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

// The opener is the system's (xdg-open, found on PATH, started without a shell); here a stand-in
// on PATH records every argument list it is given. It gets http and https addresses (schemes
// in any case, handed on in lower case) and the shipped privacy page as a file:// address -
// the way Settings -> PRIVACY and the dialog's "Terms of Use" open it - and nothing else.
TEST_F(SdlPlatformTest, TheOpenerGetsWebAddressesAndTheShippedPageOnly) {
    namespace fs = std::filesystem;
    fs::path bin = fs::path(dataDir) / "bin";
    fs::create_directories(bin);
    const fs::path calls = fs::path(dataDir) / "opener-calls.txt";
    {
        std::ofstream script(bin / "xdg-open");
        // The line is made first and appended in one write: the two launchers run at the same
        // time, and piecewise writes of theirs would interleave.
        script << "#!/bin/sh\nline=\"args=$#\"; for a in \"$@\"; do line=\"$line [$a]\"; done\n"
               << "printf '%s\\n' \"$line\" >> '" << calls.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    ::unsetenv("VALTORIS_PRIVACY_POLICY_URL");

    const std::string assets = std::string(VALTORIS_SOURCE_DIR) + "/assets";
    std::string error;
    ASSERT_TRUE(SettingsFile::Load(assets, error)) << error;
    const std::string page = "file://" + fs::canonical(assets + "/privacy/privacy-policy.html").generic_string();
    // The window's opener behind Application::OpenURL, as in a windowed run.
    auto previousHandler = Application::openURLHandler;
    Application::openURLHandler = [this](const std::string& url) { return window->OpenURL(url); };
    PrivacyDialog::OpenPrivacyPolicy();
    Application::openURLHandler = previousHandler;
    EXPECT_FALSE(Log::Contains("could not be opened"));
    EXPECT_TRUE(window->OpenURL("HTTPS://Valtoris.example/privacy?x=1"));
    // An accepted address full of what a shell would act on: through a shell it would be split,
    // run `touch` and leave marker files; handed on as one argument it arrives byte for byte.
    const fs::path marker = fs::path(dataDir) / "shell-ran";
    const std::string hostile = "https://valtoris.example/p?q='a\";b;touch${IFS}" + marker.string() + ";$(touch${IFS}" +
                                marker.string() + "2)`touch${IFS}" + marker.string() + "3`&c=|x>y";
    EXPECT_TRUE(window->OpenURL(hostile));

    for (std::string bad :
         {std::string("file:///etc/passwd"), std::string("javascript:alert(1)"),
          std::string("https://ok.example/\nrm -rf"), std::string("--help"), std::string("ftp://valtoris.example/"),
          "file://" + assets + "/../README.md", "file://" + assets + "/levels", std::string("FILE:///etc/passwd"),
          std::string("file://host/x.html")})
        EXPECT_FALSE(window->OpenURL(bad)) << bad;
    EXPECT_TRUE(Log::Contains("OpenURL: refused"));

    // The launchers run on their own; wait for all three records.
    std::vector<std::string> lines;
    for (int i = 0; i < 1500 && lines.size() < 3; ++i) {
        SDL_Delay(10);
        lines.clear();
        std::ifstream in(calls);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    SDL_Delay(100);  // and let a third, which must not come, show itself
    lines.clear();
    std::ifstream in(calls);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ::setenv("PATH", oldPath.c_str(), 1);
    Application::openableFilesFolder.clear();
    ASSERT_EQ(lines.size(), 3u);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines[0], "args=1 [" + page + "]");
    EXPECT_EQ(lines[1], "args=1 [https://Valtoris.example/privacy?x=1]");
    EXPECT_EQ(lines[2], "args=1 [" + hostile + "]");
    for (const char* suffix : {"", "2", "3"}) EXPECT_FALSE(fs::exists(marker.string() + suffix)) << suffix;
}
#endif
