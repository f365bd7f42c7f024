/*
 * Steps a scene frame by frame and reads what small probe components recorded, to check the clock,
 * fixed steps, coroutines and Invoke. Fixed steps are counted against real time under several time
 * scales. Finished waits are stamped with unscaled time, so scaled and real waits can be compared
 * on one axis. The last test starts routines both from outside a frame and from inside Update, and
 * counts frames until they go on.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "tests/support/SceneFixture.h"

using engine::Component;
using engine::Coroutine;
using engine::Destroy;
using engine::Log;
using engine::NextFrame;
using engine::Ref;
using engine::Time;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::WaitUntil;

namespace {
class CountsFixedSteps : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class Waiter : public Component {
public:
    float scaledWait = 1.0f, realWait = 1.0f;
    // A negative value means the wait has not ended yet. Even the scaled wait is stamped with
    // unscaled time, which shows what it cost in real seconds.
    double scaledDoneAt = -1, realDoneAt = -1;
    int ticks = 0;
    Coroutine Scaled() {
        co_await WaitForSeconds{scaledWait};
        scaledDoneAt = Time::unscaledTimeAsDouble;
    }
    Coroutine Real() {
        co_await WaitForSecondsRealtime{realWait};
        realDoneAt = Time::unscaledTimeAsDouble;
    }
    // Has no end of its own, so a count that stands still means something outside stopped the
    // routine.
    Coroutine Ticker() {
        while (true) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    // Uses scaledDoneAt as its finish mark although Inner waits in real time; the mark is set only
    // once Inner has run out.
    Coroutine Outer() {
        co_await Inner();
        scaledDoneAt = Time::unscaledTimeAsDouble;
    }
    Coroutine Inner() { co_await WaitForSecondsRealtime{0.5f}; }
};

// Waits that could be over at once: zero seconds either way, the next frame, a condition that
// already holds. `inUpdate` starts the routine from Update, as game code does.
enum class ShortWait { ScaledZero, RealtimeZero, NextFrame, UntilTrue };

class ShortWaiter : public Component {
public:
    ShortWait kind = ShortWait::ScaledZero;
    bool startInUpdate = false;
    int bodyFrame = -1, loops = 0;
    // Once and Loop await this as a nested coroutine, so the inner end and the outer body's next
    // line must fall in the same frame for the frame counts below to hold.
    static Coroutine Wait(ShortWait kind) {
        switch (kind) {
            case ShortWait::ScaledZero:
                co_await WaitForSeconds{0.0f};
                break;
            case ShortWait::RealtimeZero:
                co_await WaitForSecondsRealtime{0.0f};
                break;
            case ShortWait::NextFrame:
                co_await NextFrame{};
                break;
            case ShortWait::UntilTrue:
                co_await WaitUntil{[] { return true; }};
                break;
        }
    }
    Coroutine Once() {
        co_await Wait(kind);
        bodyFrame = Time::frameCount;
    }
    // Bounded, so that a wait that does not suspend shows as a count rather than a hang.
    Coroutine Loop() {
        while (loops < 100) {
            ++loops;
            co_await Wait(kind);
        }
    }
    void Update() override {
        if (!startInUpdate) return;
        // Cleared before the start, so that later Updates do not start the routine again.
        startInUpdate = false;
        StartCoroutine(Once());
    }
};

class TimeTest : public SceneFixture {};
}  // namespace

class FixedStepRate : public SceneFixture, public ::testing::WithParamInterface<float> {};

// The step shrinks with the time scale, so the rate per real second stays put: at 0.25, a real
// second holds 0.25 scaled seconds, and 0.25 / (0.25 / 60) = 60 steps.
TEST_P(FixedStepRate, SixtyStepsPerRealSecondWhenStepFollowsTimeScale) {
    auto* c = Create("c")->AddComponent<CountsFixedSteps>();
    Time::timeScale = GetParam();
    Time::fixedDeltaTime = GetParam() / 60.0f;
    Step(1);
    int before = c->steps;
    StepSeconds(1.0);
    EXPECT_EQ(c->steps - before, 60);
    // Uneven real frames do not change the rate.
    before = c->steps;
    // Fifteen pairs of 1/120 and 1/40 make half a second, so about 30 steps. The tolerance of one
    // allows for a part step carried over at either end.
    for (int i = 0; i < 30; ++i) Step(1, i % 2 ? 1.0 / 40 : 1.0 / 120);
    EXPECT_NEAR(c->steps - before, 15 * (1.0 / 40 + 1.0 / 120) * 60, 1.0);
}
INSTANTIATE_TEST_SUITE_P(TimeScales, FixedStepRate, ::testing::Values(0.25f, 1.0f, 1.5f));

TEST_F(TimeTest, LongStallRunsAtMostAThirdOfASecondOfSteps) {
    auto* c = Create("c")->AddComponent<CountsFixedSteps>();
    Step(1);
    int before = c->steps;
    Step(1, 2.0);
    // A stall of 2 seconds would need 120 steps at 60 per second; the frame runs 20, which is a
    // third of a second's worth.
    EXPECT_EQ(c->steps - before, 20);
}

TEST_F(TimeTest, WaitForSecondsCountsScaledTimeAndRealtimeCountsReal) {
    auto* w = Create("w")->AddComponent<Waiter>();
    Time::timeScale = 0.25f;
    w->StartCoroutine(w->Scaled());
    w->StartCoroutine(w->Real());
    StepSeconds(1.05);
    // A wait can end only on a frame, so it may be late by up to one frame of 1/60; the 1e-6
    // covers rounding.
    EXPECT_NEAR(w->realDoneAt, 1.0, 1.0 / 60 + 1e-6);
    EXPECT_LT(w->scaledDoneAt, 0) << "one scaled second takes four real seconds at 0.25";
    StepSeconds(3.0);
    EXPECT_NEAR(w->scaledDoneAt, 4.0, 1.0 / 60 + 1e-6);
}

TEST_F(TimeTest, NestedCoroutineRunsToItsEndFirst) {
    auto* w = Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Outer());
    // The inner wait is 0.5 seconds: 0.4 falls short of it, and the next 0.2 carries the clock to
    // 0.6.
    StepSeconds(0.4);
    EXPECT_LT(w->scaledDoneAt, 0);
    StepSeconds(0.2);
    EXPECT_NEAR(w->scaledDoneAt, 0.5, 1.0 / 60 + 1e-6);
}

TEST_F(TimeTest, CoroutineStopsWithDestroyAndDeactivateButNotDisable) {
    auto* a = Create("a")->AddComponent<Waiter>();
    auto* b = Create("b")->AddComponent<Waiter>();
    auto* c = Create("c")->AddComponent<Waiter>();
    a->StartCoroutine(a->Ticker());
    b->StartCoroutine(b->Ticker());
    c->StartCoroutine(c->Ticker());
    Step(2);
    // Three ways to switch off: a loses only its own enabled flag, b has its whole object
    // deactivated, and the object of c is destroyed.
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    Ref<Waiter> cref(c);
    // Read with no frame between the changes and the counts, so the three frames that follow must
    // add exactly three to a and nothing to b.
    int aTicks = a->ticks, bTicks = b->ticks;
    Destroy(c->gameObject());
    Step(3);
    EXPECT_EQ(a->ticks, aTicks + 3) << "a disabled component keeps its coroutines";
    EXPECT_EQ(b->ticks, bTicks);
    b->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(b->ticks, bTicks) << "deactivation stopped it for good";
    EXPECT_FALSE(cref);
}

TEST_F(TimeTest, StartingACoroutineOnAnInactiveObjectLogsAndDoesNothing) {
    auto* go = Create("off");
    auto* w = go->AddComponent<Waiter>();
    go->SetActive(false);
    // Zero is the result when no routine was started; a routine left waiting gives a non-zero one.
    EXPECT_EQ(w->StartCoroutine(w->Ticker()), 0);
    EXPECT_TRUE(Log::Contains("inactive"));
}

TEST_F(TimeTest, InvokeUsesScaledTimeAndDiesWithOwner) {
    auto* w = Create("w")->AddComponent<Waiter>();
    int calls = 0;
    Time::timeScale = 0.5f;
    w->Invoke([&] { ++calls; }, 1.0f);
    // At scale 0.5 the one second delay takes two real seconds: 1.9 is still short of it, 2.1 is
    // past.
    StepSeconds(1.9);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.2);
    EXPECT_EQ(calls, 1);
    w->Invoke([&] { ++calls; }, 0.1f);
    // Takes the component and leaves its object. The pending call was due after 0.2 real seconds,
    // well inside the second stepped next, so an unchanged count shows it was dropped.
    Destroy(w);
    StepSeconds(1.0);
    EXPECT_EQ(calls, 1);
}

// However short the wait, what follows it never runs inside the call that started the routine
// (an end routine started with no delay must not save before its caller has sent its events),
// nor later in the frame that started it; and a loop over such a wait runs once a frame.
TEST_F(TimeTest, EveryWaitResumesNoEarlierThanTheNextFrame) {
    const std::pair<ShortWait, const char*> kinds[] = {{ShortWait::ScaledZero, "WaitForSeconds 0"},
                                                       {ShortWait::RealtimeZero, "WaitForSecondsRealtime 0"},
                                                       {ShortWait::NextFrame, "NextFrame"},
                                                       {ShortWait::UntilTrue, "WaitUntil true"}};
    for (auto [kind, name] : kinds) {
        SCOPED_TRACE(name);
        auto* w = Create(name)->AddComponent<ShortWaiter>();
        w->kind = kind;
        Step();
        // Frames are counted from here: the first routine, started between frames, goes on in
        // frame + 1.
        int frame = Time::frameCount;
        EXPECT_NE(w->StartCoroutine(w->Once()), 0) << "the routine waits";
        EXPECT_EQ(w->bodyFrame, -1) << "ran inside StartCoroutine";
        Step();
        EXPECT_EQ(w->bodyFrame, frame + 1);

        w->bodyFrame = -1;
        w->startInUpdate = true;
        // This is frame + 2, where Update starts the second routine; it may go on in frame + 3 at
        // the soonest.
        Step();
        EXPECT_EQ(w->bodyFrame, -1) << "ran in the frame that started it";
        Step();
        EXPECT_EQ(w->bodyFrame, frame + 3);

        w->StartCoroutine(w->Loop());
        Step(3);
        // The first pass runs inside StartCoroutine and each of the three frames adds one. A wait
        // that did not suspend would show 100.
        EXPECT_EQ(w->loops, 4);
        // Loop is still far from its bound here, so its owner is removed before the next kind is
        // tried.
        Destroy(w->gameObject());
        Step();
    }
}
