#include "ShellFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/shell/OnClick.h"

using engine::Canvas;
using engine::EventSystem;
using engine::Image;
using engine::RectTransform;
using engine::UI;

namespace {
class OnClickTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Create("tap to start")->AddComponent<OnClick>();
    }
    size_t starts() { return EventLog::Find("analytics").size(); }
};
}  // namespace

TEST_F(OnClickTest, ATapStartsTheLevelOnceAndTapsWhileItRunsDoNothing) {
    Step(2);
    EXPECT_EQ(starts(), 0u);
    Tap(360, 640);
    EXPECT_EQ(starts(), 1u);
    EXPECT_TRUE(SA::Hide::isGame);
    Tap(100, 100);
    Tap(600, 1200);
    EXPECT_EQ(starts(), 1u);

    // After the end, the next tap outside the interface starts again.
    SA::End(false, 1);
    Tap(360, 640);
    EXPECT_EQ(starts(), 2u);
}

TEST_F(OnClickTest, OnlyThePressStartsNotAFingerHeldAcrossTheEnd) {
    TouchDown(360, 640);
    Step();
    EXPECT_EQ(starts(), 1u);
    SA::End(true, 1);
    Step(10);  // still held
    TouchMove(300, 600);
    Step();
    TouchUp(300, 600);
    Step();
    EXPECT_EQ(starts(), 1u);
    EXPECT_FALSE(SA::Hide::isGame);
}

// A button on a canvas in the middle of the screen, and a picture that lets the pointer through.
TEST_F(OnClickTest, ATapOnAnInterfaceElementDoesNotStartTheLevel) {
    Create("EventSystem")->AddComponent<EventSystem>();
    Canvas* canvas = UI::CreateCanvas("Canvas");
    RectTransform* button =
        UI::CreateRect("Button", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    button->gameObject()->AddComponent<Image>();
    RectTransform* decoration =
        UI::CreateRect("Decoration", canvas->transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 100}, {200, 100});
    decoration->gameObject()->AddComponent<Image>()->raycastTarget = false;
    Step();

    Tap(360, 640);  // on the button
    Tap(380, 660);
    EXPECT_EQ(starts(), 0u);
    EXPECT_FALSE(SA::Hide::isGame);

    Tap(360, 100);  // on the picture that catches no pointer
    EXPECT_EQ(starts(), 1u);
}
