#include "ShellFixture.h"
#include "game/shell/OnClick.h"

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
