/*
 * Runs particle systems frame by frame and checks how many particles live, when a system ends and
 * what then happens to its object. Most tests configure a system while it is idle, start it with
 * Play or Emit, step the clock by a known time and compare the count with simple arithmetic on
 * rate, lifetime and bursts. Others cover scaled time, seeding, simulation space and batch mode,
 * where some endless loops stand still.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/SceneFixture.h"

using engine::Application;
using engine::Destroy;
using engine::GameObject;
using engine::Instantiate;
using engine::ParticleSystem;
using engine::Prefab;
using engine::Ref;
using engine::Time;

namespace {
class ParticleSystemTest : public SceneFixture {
protected:
    // Autoplay is switched off so that a test can finish the setup and choose the moment emission
    // starts.
    ParticleSystem* MakeSystem(float rate, float lifetime, bool loop = true, float duration = 5.0f) {
        auto* ps = Create("fx")->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startLifetime = lifetime;
        ps->main.loop = loop;
        ps->main.duration = duration;
        ps->emission.rateOverTime = rate;
        return ps;
    }
};
}  // namespace

TEST_F(ParticleSystemTest, CountFollowsRateTimesLifetimeOnceSteady) {
    struct Case {
        float rate, lifetime, seconds;
        int expected;
    };
    // Before the first particles die the count is rate * elapsed; afterwards rate * lifetime.
    const Case cases[] = {{10, 2, 1, 10}, {10, 2, 4, 20}, {30, 0.5f, 3, 15}, {60, 1, 0.5f, 30}};
    for (const Case& c : cases) {
        ParticleSystem* ps = MakeSystem(c.rate, c.lifetime);
        ps->Play();
        StepSeconds(c.seconds);
        // In the second case 4 seconds at 10 a second would make 40, but a lifetime of 2 leaves 20
        // alive. The margin of one covers a particle born or dying right at the last frame.
        EXPECT_NEAR(ps->particleCount(), c.expected, 1) << "rate " << c.rate << " lifetime " << c.lifetime;
        Destroy(ps->gameObject());
        Step();
    }
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutThenTheSystemEnds) {
    ParticleSystem* ps = MakeSystem(20, 1);
    ps->Play();
    StepSeconds(2);
    int before = ps->particleCount();
    ASSERT_GT(before, 0);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "still playing while particles live";
    // About 20 particles of all ages are alive at the stop, so half a lifetime later some are gone
    // and some remain.
    StepSeconds(0.5);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), before);
    // Together with the 0.5 before, this makes 1.1 seconds since the stop, longer than the
    // lifetime of 1.
    StepSeconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    StepSeconds(0.5);
    EXPECT_GT(ps->particleCount(), 0) << "Play after Stop emits again";
}

TEST_F(ParticleSystemTest, BurstsOncePerCycleAndMaxParticlesCaps) {
    // With a rate of 0 only bursts and Emit add particles, and the lifetime of 10 outlasts the
    // test, so the count never falls.
    ParticleSystem* ps = MakeSystem(0, 10, true, 1.0f);
    ps->emission.bursts.push_back({0.0f, 30, 1, 0.01f});
    ps->main.maxParticles = 50;
    ps->Play();
    Step(1);
    EXPECT_EQ(ps->particleCount(), 30);
    StepSeconds(0.5);
    EXPECT_EQ(ps->particleCount(), 30) << "a burst fires once per cycle";
    // The clock is now just past 1.5, so the cycle that began at 1 has fired and the next at 2 has
    // not: 30 + 30 is cut to 50.
    StepSeconds(1.0);
    EXPECT_EQ(ps->particleCount(), 50) << "the second cycle's burst is capped by maxParticles";
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 50);
}

TEST_F(ParticleSystemTest, SlowMotionSlowsScaledSystemsButNotUnscaledOnes) {
    ParticleSystem* scaled = MakeSystem(10, 100);
    ParticleSystem* real = MakeSystem(10, 100);
    real->main.useUnscaledTime = true;
    scaled->Play();
    real->Play();
    // Two real seconds become half a scaled one, giving 10 * 0.5 = 5 particles against 20
    // unscaled. The lifetime of 100 keeps deaths out of the sum.
    Time::timeScale = 0.25f;
    StepSeconds(2);
    EXPECT_NEAR(real->particleCount(), 20, 1);
    EXPECT_NEAR(scaled->particleCount(), 5, 1);
}

TEST_F(ParticleSystemTest, OneShotWithDestroyActionRemovesItsObject) {
    // The setup leaves playOnAwake at its default, which the check after Instantiate relies on
    // being true.
    Prefab p{"puff", [](GameObject& root) {
                 auto* ps = root.AddComponent<ParticleSystem>();
                 ps->main.loop = false;
                 ps->main.duration = 0.2f;
                 ps->main.startLifetime = 0.3f;
                 ps->main.stopAction = ParticleSystem::StopAction::Destroy;
                 ps->emission.rateOverTime = 0;
                 ps->emission.bursts.push_back({0.0f, 12, 1, 0.01f});
             }};
    Ref<GameObject> go = Instantiate(&p);
    ParticleSystem* ps = go->GetComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying()) << "playOnAwake starts it when built";
    Step(1);
    EXPECT_EQ(ps->particleCount(), 12);
    // Emission ends at 0.2 and the burst's particles die at 0.3, so half a second covers both.
    StepSeconds(0.5);
    // The Ref turns false when its object is destroyed, whereas ps is a plain pointer and must not
    // be used from here on.
    EXPECT_FALSE(go) << "the object is gone once the last particle died";
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    auto run = [&](uint32_t seed) {
        ParticleSystem* ps = MakeSystem(0, 5);
        ps->randomSeed = seed;
        ps->main.startSpeed = {1.0f, 6.0f};
        ps->shape.shapeType = ParticleSystem::ShapeType::Sphere;
        // The seed is set before Awake and before anything is emitted, so every random draw for
        // the five particles comes after it.
        ps->Awake();
        ps->Emit(5);
        // Moves the particles half a second without stepping a frame, so random direction and
        // speed both show in the positions.
        ps->Simulate(0.5f);
        std::vector<float> xs;
        for (int i = 0; i < ps->particleCount(); ++i) xs.push_back(ps->particles()[i].position.x);
        Destroy(ps->gameObject());
        return xs;
    };
    auto a = run(42), b = run(42), c = run(7);
    // Exact equality is intended: the same seed must repeat the same draws, and so the same
    // floats.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    ParticleSystem* world = MakeSystem(0, 10);
    ParticleSystem* local = MakeSystem(0, 10);
    world->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    for (auto* ps : {world, local}) {
        // Without speed or a shape the particle starts at the emitter's origin and stays there, so
        // any difference below comes from the simulation space alone.
        ps->main.startSpeed = 0.0f;
        ps->shape.enabled = false;
        ps->Emit(1);
        ps->transform()->SetPosition({10, 0, 0});
    }
    EXPECT_NEAR(world->WorldPosition(world->particles()[0]).x, 0.0f, 1e-4f);
    EXPECT_NEAR(local->WorldPosition(local->particles()[0]).x, 10.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, AnIdleSystemStartsWhenPlayedAgainAndABatchRunSkipsOnlyEndlessLoops) {
    // A one-shot that has ended is no longer looked at each frame; playing or emitting brings
    // it back, as many times as the level asks.
    ParticleSystem* shot = MakeSystem(0, 0.3f, false, 0.2f);
    shot->emission.bursts = {ParticleSystem::Burst{0.0f, 8, 1, 0.01f}};
    for (int round = 0; round < 2; ++round) {
        shot->Play();
        Step();
        EXPECT_EQ(shot->particleCount(), 8) << "round " << round;
        // One second is more than the 0.2 of emission plus the 0.3 a particle lives, so each round
        // ends fully before the next Play.
        StepSeconds(1.0);
        EXPECT_TRUE(shot->isStopped()) << "round " << round;
    }
    shot->Emit(3);
    Step();
    EXPECT_EQ(shot->particleCount(), 3);

    // With nothing drawn, an endless loop without a stop action is only a look: it waits. A
    // loop that has been stopped, and anything with a stop action, still runs out as always.
    Application::isBatchMode = true;
    ParticleSystem* glow = MakeSystem(10, 1);
    ParticleSystem* stopped = MakeSystem(10, 1);
    ParticleSystem* disables = MakeSystem(10, 1);
    disables->main.stopAction = ParticleSystem::StopAction::Disable;
    for (ParticleSystem* ps : {glow, stopped, disables}) ps->Play();
    Step();
    // Read after one frame, so whatever the first step adds is already included and the clock must
    // then stand still exactly.
    const float glowTime = glow->time();
    StepSeconds(1.0);
    EXPECT_EQ(glow->time(), glowTime);
    // A stop action keeps this loop running in batch mode: a second at 10 per second gives about
    // 10, well over 5.
    EXPECT_GT(disables->particleCount(), 5);
    stopped->Stop();
    disables->Stop();
    // Longer than the lifetime of 1, so particles still alive at Stop have died and the stop
    // action has had its turn.
    StepSeconds(1.5);
    EXPECT_TRUE(stopped->isStopped());
    EXPECT_FALSE(disables->gameObject()->activeSelf()) << "the stop action ran";
}
