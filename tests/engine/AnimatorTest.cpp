#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorCondition.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLayer.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "tests/support/SceneFixture.h"

using engine::AnimationEventReceiver;
using engine::Animator;
using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::AnimatorLayer;
using engine::AnimatorStateInfo;
using engine::Application;
using engine::Component;
using engine::GameObject;
using engine::Log;
using engine::Object;
using engine::Time;
using engine::Transform;
using engine::Vec3;

namespace {
// A skin controller the way the character's skins use it: run, attack, die, plus a trigger.
std::shared_ptr<AnimatorController> SkinController() {
    auto c = std::make_shared<AnimatorController>("Skin");
    c->AddFloat("run").AddBool("attack").AddBool("collect").AddBool("die").AddTrigger("hit");
    AnimatorLayer& base = c->AddLayer("Base");
    // The leg's height shows which clip posed it last and at what time.
    auto lift = [](float height) {
        return [height](Transform& root, float t, float w) {
            Transform* leg = root.Find("leg");
            Vec3 target{0, height * (1.0f + t), 0};
            leg->SetLocalPosition(Vec3::Lerp(leg->localPosition(), target, w));
        };
    };
    base.AddState("Idle", 2.0f, true, lift(1));
    base.AddState("Run", 0.5f, true, lift(2));
    base.AddState("Attack", 0.5f, true, lift(3)).AddEvent(0.4f, "Hit").AddEvent(0.0f, "Swing");
    base.AddState("Die", 1.0f, false, lift(4));
    base.AddState("Flinch", 0.25f, false, lift(5));
    base.FindState("Idle")->AddTransition("Run").When(AnimatorCondition::Greater("run", 0.5f));
    base.FindState("Run")->AddTransition("Idle").When(AnimatorCondition::Less("run", 0.5f));
    base.FindState("Run")->AddTransition("Attack").When(AnimatorCondition::If("attack"));
    base.FindState("Attack")->AddTransition("Run").When(AnimatorCondition::IfNot("attack"));
    base.FindState("Idle")->AddTransition("Flinch").When(AnimatorCondition::If("hit"));
    base.FindState("Flinch")->AddTransition("Idle").ExitTime(1.0f);
    base.AddAnyStateTransition("Die").When(AnimatorCondition::If("die"));
    return c;
}

class EventCounter : public Component, public AnimationEventReceiver {
public:
    std::vector<std::string> seen;
    void OnAnimationEvent(const std::string& name) override { seen.push_back(name); }
};

// Sets a parameter in Update, the way game code does, to show the change lands the same frame.
class SetsAttack : public Component {
public:
    Animator* anim = nullptr;
    bool value = false;
    void Update() override { anim->SetBool("attack", value); }
};

class AnimatorTest : public SceneFixture {
protected:
    Animator* MakeAnimator(std::shared_ptr<const AnimatorController> ctrl = SkinController()) {
        GameObject* go = Create("skin");
        Create("leg", go->transform())->transform()->SetLocalPosition({0, 0.5f, 0});
        auto* a = go->AddComponent<Animator>();
        a->controller = std::move(ctrl);
        return a;
    }
    static std::string State(const Animator* a) { return std::string(a->GetCurrentAnimatorStateInfo(0).name); }
    static float Leg(const Animator* a) { return a->transform()->Find("leg")->localPosition().y; }
};
}  // namespace

TEST_F(AnimatorTest, ParametersDriveTransitionsBetweenStates) {
    Animator* a = MakeAnimator();
    auto* setter = a->gameObject()->AddComponent<SetsAttack>();
    setter->anim = a;
    Step();
    EXPECT_EQ(State(a), "Idle");
    EXPECT_NEAR(Leg(a), 1.0f, 0.02f) << "the default state poses the leg";

    a->SetFloat("run", 1.0f);
    Step();
    EXPECT_EQ(State(a), "Run");
    setter->value = true;
    Step();
    EXPECT_EQ(State(a), "Attack") << "a bool set in Update switches in the same frame";
    EXPECT_TRUE(a->GetBool("attack"));
    setter->value = false;
    Step();
    EXPECT_EQ(State(a), "Run");
    a->SetFloat("run", 0.0f);
    Step();
    EXPECT_EQ(State(a), "Idle");

    // Any state: die from wherever, once; the clip holds its end and time runs on.
    a->SetFloat("run", 1.0f);
    Step();
    a->SetBool("die", true);
    Step();
    EXPECT_EQ(State(a), "Die");
    StepSeconds(2.0);
    EXPECT_EQ(State(a), "Die");
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.9f) << "not re-entered every frame";
    EXPECT_NEAR(Leg(a), 8.0f, 1e-4f) << "a clip that does not loop holds its last pose";
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
    Animator* a = MakeAnimator();
    Step();
    a->SetTrigger("hit");
    Step();
    EXPECT_EQ(State(a), "Flinch");
    EXPECT_FALSE(a->GetBool("hit"));
    StepSeconds(0.3);  // Flinch is 0.25 s and leaves at its exit time
    EXPECT_EQ(State(a), "Idle");
    StepSeconds(0.5);
    EXPECT_EQ(State(a), "Idle") << "a consumed trigger does not fire again";
    a->SetTrigger("hit");
    a->ResetTrigger("hit");
    Step();
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, AStateEnteredWhileNoParameterChangesStillTakesItsTransitions) {
    // A layer that found no way out stops looking until a parameter or its state changes: a
    // switch by Play or Rebind, with the parameters as they were, must look again.
    struct Case {
        const char* name;
        std::function<void(Animator&)> setUp;  // then one frame
        std::function<void(Animator&)> act;    // then one frame
        const char* want;
    };
    const Case cases[] = {
        {"played back into Idle while running", [](Animator& a) { a.SetFloat("run", 1.0f); },
         [](Animator& a) { a.Play("Idle"); }, "Run"},
        {"played out of Die while dying", [](Animator& a) { a.SetBool("die", true); },
         [](Animator& a) { a.Play("Run"); }, "Die"},
        {"rebound while running", [](Animator& a) { a.SetFloat("run", 1.0f); },
         [](Animator& a) {
             a.Rebind();
             a.SetFloat("run", 1.0f);
         },
         "Run"},
        {"crossfaded into Idle while running, after the fade", [](Animator& a) { a.SetFloat("run", 1.0f); },
         [](Animator& a) { a.CrossFade("Idle", 0.01f); }, "Run"},
    };
    for (const Case& c : cases) {
        Animator* a = MakeAnimator();
        Step(3);
        c.setUp(*a);
        Step(3);
        c.act(*a);
        Step(3);
        EXPECT_EQ(State(a), c.want) << c.name;
        Object::Destroy(a->gameObject());
        Step();
    }
}

TEST_F(AnimatorTest, PlayStartsAStateAtANormalizedTime) {
    Animator* a = MakeAnimator();
    a->Play("Idle", 0, 0.25f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    Step(60);  // one second of a two-second clip
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_NEAR(info.normalizedTime, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    EXPECT_NEAR(Leg(a), 1.75f, 1e-3f);

    a->Play("Idle");  // already playing: left alone
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-4f);
    a->Play("Die");  // a different state starts from its beginning
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Die"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    a->Play("Idle", 0, 0.0f);  // an explicit time restarts even the playing state
    a->Play("Idle", 0, 0.5f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

    a->Play("Nope");
    a->Play("Nope", 0, 0.3f);
    EXPECT_EQ(Log::Count("no state 'Nope'"), 1u);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(3).IsName("Idle"));
}

TEST_F(AnimatorTest, EventsFireOncePerLoopAtTheirTimeWhateverTheFrameLength) {
    struct Case {
        double frame;
        int frames;
        float timeScale;
        int expected;  // per event, over the run
    };
    // Attack loops every 0.5 s with "Swing" at its start and "Hit" at 40 %.
    const Case cases[] = {{1.0 / 60, 114, 1.0f, 4}, {0.05, 38, 1.0f, 4}, {0.19, 10, 1.0f, 4}, {1.0 / 60, 114, 0.5f, 2}};
    for (const Case& c : cases) {
        Animator* a = MakeAnimator();
        auto* receiver = a->gameObject()->AddComponent<EventCounter>();
        int hits = 0;
        a->events["Hit"] = [&] { ++hits; };
        a->SetBool("attack", true);  // or Attack hands over to Run at once
        a->Play("Attack", 0, 0.0f);
        Time::timeScale = c.timeScale;
        Step(c.frames, c.frame);  // 1.9 s of real time
        int swings = 0, received = 0;
        for (auto& n : receiver->seen) (n == "Swing" ? swings : received)++;
        EXPECT_EQ(hits, c.expected) << "frame " << c.frame << " scale " << c.timeScale;
        EXPECT_EQ(received, c.expected) << "receivers on the object get them too";
        EXPECT_EQ(swings, c.expected) << "an event at 0 fires on entry and at each loop";
        Time::timeScale = 1.0f;
        Object::Destroy(a->gameObject());
        Step();
    }
}

TEST_F(AnimatorTest, EventHandlerMaySwitchStateWithoutLosingTheAnimator) {
    Animator* a = MakeAnimator();
    a->events["Hit"] = [&] { a->Play("Idle", 0, 0.0f); };
    a->SetFloat("run", 0.0f);
    a->SetBool("attack", true);
    a->Play("Attack", 0, 0.0f);
    StepSeconds(0.25);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_LT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f);
    EXPECT_TRUE(Log::Contains("animation event 'Swing' has no receiver"));
    EXPECT_EQ(Log::Count("'Swing' has no receiver"), 1u);
}

TEST_F(AnimatorTest, RebindResetsStateParametersAndPose) {
    Animator* a = MakeAnimator();
    Step();
    a->SetFloat("run", 1.0f);
    a->SetBool("attack", true);
    Step(2);
    ASSERT_EQ(State(a), "Attack");
    ASSERT_GT(Leg(a), 2.9f);

    a->Rebind();
    EXPECT_EQ(State(a), "Idle");
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_EQ(a->GetFloat("run"), 0.0f);
    EXPECT_FALSE(a->GetBool("attack"));
    EXPECT_FLOAT_EQ(Leg(a), 0.5f) << "the pose the children had at the first bind";
    // A skin shown again gets its saved parameters back and carries on from there.
    a->SetFloat("run", 1.0f);
    a->SetBool("attack", true);
    Step(2);
    EXPECT_EQ(State(a), "Attack");
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndZeroOrDisabledFreezes) {
    struct Case {
        float speed;
        float timeScale;
        Animator::UpdateMode mode;
        bool enabled;
        float expected;  // normalized time of the 2 s Idle clip after one real second
    };
    const Case cases[] = {
        {1.0f, 1.0f, Animator::UpdateMode::Normal, true, 0.5f},
        {1.5f, 1.0f, Animator::UpdateMode::Normal, true, 0.75f},
        {0.0f, 1.0f, Animator::UpdateMode::Normal, true, 0.0f},
        {1.0f, 0.0f, Animator::UpdateMode::Normal, true, 0.0f},
        {1.0f, 0.0f, Animator::UpdateMode::UnscaledTime, true, 0.5f},
        {1.0f, 1.0f, Animator::UpdateMode::Normal, false, 0.0f},
    };
    for (const Case& c : cases) {
        Animator* a = MakeAnimator();
        int ticks = 0;
        a->controller = [] {
            auto ctrl = SkinController();
            ctrl->layers[0].FindState("Idle")->AddEvent(0.0f, "Tick");
            return ctrl;
        }();
        a->events["Tick"] = [&] { ++ticks; };
        a->SetSpeed(c.speed);
        a->updateMode = c.mode;
        a->SetEnabled(c.enabled);
        Time::timeScale = c.timeScale;
        Step(60);
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, c.expected, 1e-4f)
            << "speed " << c.speed << " scale " << c.timeScale << " enabled " << c.enabled;
        EXPECT_EQ(ticks, c.expected > 0 ? 1 : 0) << "a frozen animator fires nothing";
        Time::timeScale = 1.0f;
        Object::Destroy(a->gameObject());
        Step();
    }
}

TEST_F(AnimatorTest, SetAsideInABatchRunItReadsAsIfItHadAdvancedEveryFrame) {
    // Two animators on the same controller: one that may be set aside while idle, one that
    // poses every frame and so never is. Uneven frames and slow motion must leave both on the
    // very same clock, state and transition frame.
    Application::isBatchMode = true;
    Animator* aside = MakeAnimator();
    aside->cullingMode = Animator::CullingMode::CullUpdateTransforms;
    Animator* always = MakeAnimator();
    const double frames[] = {1.0 / 60, 1.0 / 30, 0.013, 1.0 / 60, 0.25, 1.0 / 144};
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Time::timeScale = i % 7 == 0 ? 0.05f : 1.0f;
            Step(1, frames[i % 6]);
        }
        Time::timeScale = 1.0f;
    };
    auto same = [&](const char* when) {
        AnimatorStateInfo a = aside->GetCurrentAnimatorStateInfo(0), b = always->GetCurrentAnimatorStateInfo(0);
        EXPECT_EQ(std::string(a.name), std::string(b.name)) << when;
        EXPECT_EQ(a.normalizedTime, b.normalizedTime) << when;
    };
    run(50);
    EXPECT_EQ(Animator::setAsideCount(), 1u) << "the idle one waits aside";
    same("after idling");  // the read itself brings it back
    EXPECT_EQ(Animator::setAsideCount(), 0u);

    run(40);
    // A parameter set on one set aside takes effect on the same frame as on the other.
    aside->SetSpeed(1.5f);
    always->SetSpeed(1.5f);
    aside->SetFloat("run", 1.0f);
    always->SetFloat("run", 1.0f);
    run(3);
    same("after the transition");
    EXPECT_EQ(State(aside), "Run");

    // Disabled while aside, its clock stops on the frame it was disabled, as the other's does.
    run(20);
    aside->SetEnabled(false);
    always->SetEnabled(false);
    run(20);
    same("while disabled");

    // With something drawn nothing is set aside: the cameras decide what is posed.
    Application::isBatchMode = false;
    aside->SetEnabled(true);
    run(10);
    EXPECT_EQ(Animator::setAsideCount(), 0u);
}

TEST_F(AnimatorTest, UnknownOrMistypedNamesWarnOnceAndAreIgnored) {
    Animator* a = MakeAnimator();
    a->SetBool("jump", true);
    a->SetBool("jump", true);
    EXPECT_FALSE(a->GetBool("jump"));
    EXPECT_EQ(Log::Count("no parameter 'jump'"), 1u);
    a->SetBool("run", true);  // run is a float
    EXPECT_EQ(a->GetFloat("run"), 0.0f);
    EXPECT_EQ(Log::Count("parameter 'run' is a float, not a bool"), 1u);
    EXPECT_FALSE(a->HasParameter("jump"));
    EXPECT_TRUE(a->HasParameter("die"));

    // An animator without a controller answers with defaults and keeps quiet after one line.
    GameObject* bare = Create("bare");
    auto* none = bare->AddComponent<Animator>();
    none->SetFloat("run", 1.0f);
    none->SetFloat("run", 1.0f);
    none->Play("Idle");
    Step(3);
    EXPECT_EQ(none->GetFloat("run"), 0.0f);
    EXPECT_EQ(Log::Count("Animator on 'bare': no parameter 'run'"), 1u);
}

TEST_F(AnimatorTest, BrokenControllerDataIsLoggedAndSkipped) {
    auto ctrl = SkinController();
    AnimatorLayer& base = ctrl->layers[0];
    base.FindState("Idle")->AddTransition("Sprint").When(AnimatorCondition::If("attack"));
    base.FindState("Idle")->AddTransition("Run").When(AnimatorCondition::If("fly"));
    base.defaultState = "Walk";
    Animator* a = MakeAnimator(ctrl);
    a->SetBool("attack", true);
    Step(3);
    EXPECT_EQ(State(a), "Idle") << "falls back to the first state and skips the broken transitions";
    EXPECT_TRUE(Log::Contains("AnimatorController 'Skin', layer 'Base', transition from 'Idle' -> 'Sprint'"));
    EXPECT_TRUE(Log::Contains("condition on unknown parameter 'fly'"));
    EXPECT_TRUE(Log::Contains("default state 'Walk' does not exist"));
}

TEST_F(AnimatorTest, CrossFadeBlendsBothClipsForItsDuration) {
    auto ctrl = SkinController();
    ctrl->layers[0].FindState("Idle")->transitions[0].Duration(0.2f);
    Animator* a = MakeAnimator(ctrl);
    Step();
    a->SetFloat("run", 1.0f);
    Step(6);  // 0.1 s into the 0.2 s fade
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(State(a), "Run");
    float leg = Leg(a);
    EXPECT_GT(leg, 1.2f);
    EXPECT_LT(leg, 2.3f) << "half way between the Idle and the Run pose";
    Step(12);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_NEAR(Leg(a),
                2.0f * (1.0f + a->GetCurrentAnimatorStateInfo(0).normalizedTime -
                        std::floor(a->GetCurrentAnimatorStateInfo(0).normalizedTime)),
                1e-3f);
}
