// Slow motion: the time scale ramps toward the requested target and the physics step follows
// it, so physics keeps 60 steps per real second.
#include "RunFixture.h"
#include "engine/core/Time.h"
#include "game/gameplay/TimeManager.h"

using engine::Time;

class TimeManagerTest : public RunFixture {
protected:
    TimeManager* tm = nullptr;
    void SetUp() override {
        RunFixture::SetUp();
        tm = Create("TimeManager")->AddComponent<TimeManager>();
        Step();
    }
};

TEST_F(TimeManagerTest, QuarterSpeedArrivesFastAndKeepsSixtyStepsPerRealSecond) {
    ASSERT_EQ(TimeManager::scr.get(), tm);
    tm->Slowmo(0.25f, 8.0f);
    double start = Time::unscaledTimeAsDouble;
    while (Time::timeScale > 0.25f && Time::unscaledTimeAsDouble - start < 2.0) Step();
    double took = Time::unscaledTimeAsDouble - start;
    EXPECT_EQ(Time::timeScale, 0.25f);
    EXPECT_LT(took, 0.5);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.25f / 60.0f);

    long before = engine().fixedSteps();
    StepSeconds(1.0);
    EXPECT_NEAR(static_cast<double>(engine().fixedSteps() - before), 60.0, 1.0);
}

TEST_F(TimeManagerTest, FasterThanRealTimeGrowsTheStep) {
    tm->Slowmo(1.5f, 2.0f);
    StepSeconds(1.0);
    EXPECT_EQ(Time::timeScale, 1.5f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.025f);
}

TEST_F(TimeManagerTest, IdleBeforeAnyRequestButTheStepFollowsTheScale) {
    Time::timeScale = 0.5f;
    Step(10);
    EXPECT_EQ(Time::timeScale, 0.5f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.5f / 60.0f);
}

TEST_F(TimeManagerTest, TimedRequestRestoresNormalSpeedEvenAfterALaterRequest) {
    tm->Slowmo(0.05f, 12.0f, 0.25f);
    StepSeconds(0.1);
    tm->Slowmo(1.5f, 2.0f);  // comes in during the wait
    EXPECT_EQ(tm->targetScale(), 1.5f);
    StepSeconds(0.1);
    EXPECT_EQ(tm->targetScale(), 1.5f);
    StepSeconds(0.07);  // the first request's real-time wait is over
    EXPECT_EQ(tm->targetScale(), 1.0f);
    EXPECT_EQ(tm->rate(), 8.0f);
    StepSeconds(1.0);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 1.0f / 60.0f);
}

TEST_F(TimeManagerTest, EachTimedRequestRestoresOnItsOwnWait) {
    tm->Slowmo(0.5f, 4.0f, 0.2f);
    StepSeconds(0.1);
    tm->Slowmo(0.3f, 4.0f, 0.5f);
    StepSeconds(0.15);  // the first wait ends: back to 1 at rate 8
    EXPECT_EQ(tm->targetScale(), 1.0f);
    tm->Slowmo(0.3f, 4.0f);
    StepSeconds(0.4);  // the second wait ends too (0.6 s after the start)
    EXPECT_EQ(tm->targetScale(), 1.0f);
}

TEST_F(TimeManagerTest, NearFreezeRampsSlowlyInRealTime) {
    // At a target of 0.05 with rate 12 the scale moves by at most 12 x scaled frame time.
    Time::timeScale = 0.05f;
    tm->Slowmo(1.0f, 12.0f);
    Step();
    EXPECT_NEAR(Time::timeScale, 0.05f + 12.0f * 0.05f / 60.0f, 1e-5f);
}
