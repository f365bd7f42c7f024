/*
 * Checks which enter and exit messages colliders send, to whom, in what order and in which step. A
 * test places colliders, hangs a listener on the objects it cares about with Listen, moves or
 * changes something, steps, and compares the lines gathered in the shared log. A line reads
 * "hearer:kind:other", so "Ball:trigger-enter:Gate" is what the ball heard about the gate.
 * Listeners have to be in place before the step that brings the contact, and tests that loop over
 * cases destroy their objects and step once more so that the next case starts from an empty scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/PhysicsTestSupport.h"
#include "tests/support/SceneFixture.h"

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::Component;
using engine::Destroy;
using engine::GameObject;
using engine::Physics;
using engine::PhysicsWorld;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vec3;

namespace {
using Lines = std::vector<std::string>;

class PhysicsContactTest : public SceneFixture {
protected:
    Lines log;
};

// Steps frames until pred holds (at most limit frames); returns whether it did.
template <class F>
bool StepUntil(SceneFixture& f, F pred, int limit, void (SceneFixture::*step)(int, double)) {
    for (int i = 0; i < limit; ++i) {
        if (pred()) return true;
        (f.*step)(1, 1.0 / 60.0);
    }
    return pred();
}
}  // namespace

TEST_F(PhysicsContactTest, TriggerAndMovingBody_OneEnterWhenTheyMeetOneExitWhenTheyPart) {
    // A depth of 1 around z = 5 puts the gate's faces at 4.5 and 5.5. A ball of radius 0.5
    // therefore overlaps it while its centre is between 4.0 and 6.0.
    BoxCollider* gate = MakeBox("Gate", {0, 0, 5}, {2, 2, 1}, true);
    Listen(gate->gameObject(), log);
    Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
    Listen(ball->gameObject(), log);
    ball->SetVelocity({0, 0, 5});

    // Surfaces meet when the ball's front reaches the gate's back face: z 4 - 0.5 = 4.0 - 0.5.
    float enteredAt = -1, exitedAt = -1;
    for (int i = 0; i < 150; ++i) {
        Step();
        if (enteredAt < 0 && CountOf(log, "Ball:trigger-enter:Gate") == 1) enteredAt = ball->position().z;
        if (exitedAt < 0 && CountOf(log, "Ball:trigger-exit:Gate") == 1) exitedAt = ball->position().z;
    }
    // The gate was made first, so it hears first.
    EXPECT_EQ(log, (Lines{"Gate:trigger-enter:Ball", "Ball:trigger-enter:Gate", "Gate:trigger-exit:Ball",
                          "Ball:trigger-exit:Gate"}));
    // Contacts are found at the pose the step starts from, so the message trails the meeting
    // by at most one step of travel (5/60 units) plus the step it moved in.
    EXPECT_NEAR(enteredAt, 4.0f + 5.0f / 60.0f, 5.0f / 60.0f + 1e-3f)
        << "enter comes in the step the surfaces first overlap";
    // The window reaches from 6.0 to about 6.167, two steps of travel, just as the window for the
    // enter starts at 4.0. The 150 steps carry the ball to 12.5, far past the gate.
    EXPECT_NEAR(exitedAt, 6.0f + 5.0f / 60.0f, 5.0f / 60.0f + 1e-3f) << "exit comes in the step they part";
    EXPECT_NEAR(ball->velocity().z, 5.0f, 1e-4f) << "a trigger pushes nothing";
}

TEST_F(PhysicsContactTest, LeavingTheWorldWhileInside_GivesExactlyOneExit) {
    // Ways for a touching pair to end without the two moving apart. The step after such a change
    // has to produce the exit that separation would have given.
    enum class How { DisableTriggerCollider, DisableBodyCollider, DeactivateTrigger, DeactivateBody, DestroyBody };
    struct Case {
        const char* label;
        How how;
    };
    for (Case c :
         {Case{"disable trigger collider", How::DisableTriggerCollider},
          Case{"disable body collider", How::DisableBodyCollider},
          Case{"deactivate trigger object", How::DeactivateTrigger},
          Case{"deactivate body object", How::DeactivateBody}, Case{"destroy body object", How::DestroyBody}}) {
        SCOPED_TRACE(c.label);
        log.clear();
        // The ball sits in the middle of a 4-unit cube and has no velocity, so in these cases a
        // contact cannot end by movement.
        BoxCollider* zone = MakeBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
        Listen(zone->gameObject(), log);
        Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
        Listen(ball->gameObject(), log);
        Step(3);
        ASSERT_EQ(CountOf(log, "Zone:trigger-enter:Ball"), 1);
        switch (c.how) {
            case How::DisableTriggerCollider:
                zone->SetEnabled(false);
                break;
            case How::DisableBodyCollider:
                // The rigid body and its object stay active here; just the shape is taken out of
                // the world.
                ball->gameObject()->GetComponent<SphereCollider>()->SetEnabled(false);
                break;
            case How::DeactivateTrigger:
                zone->gameObject()->SetActive(false);
                break;
            case How::DeactivateBody:
                ball->gameObject()->SetActive(false);
                break;
            case How::DestroyBody:
                // The ball's listener belongs to the object being destroyed, yet its exit line is
                // still expected below.
                Destroy(ball->gameObject());
                break;
            default:
                break;
        }
        // Five steps rather than one, so that a repeated exit or a stray new enter would show up
        // in the counts.
        Step(5);
        EXPECT_EQ(CountOf(log, "Zone:trigger-exit:Ball"), 1);
        EXPECT_EQ(CountOf(log, "Ball:trigger-exit:Zone"), 1) << "the leaving side hears its exit too";
        EXPECT_EQ(CountOf(log, "Zone:trigger-enter:Ball"), 1) << "no second enter while out of the world";
        Destroy(zone->gameObject());
        // In the destroy case the ball is already gone, so it must not be destroyed a second time.
        if (c.how != How::DestroyBody) Destroy(ball->gameObject());
        Step();
        // With both objects gone the world must hold no collider and no touching pair. A leftover
        // would also reach into the next case, which reuses the same names.
        EXPECT_EQ(PhysicsWorld::Instance().colliderCount(), 0);
        EXPECT_EQ(PhysicsWorld::Instance().touchingPairCount(), 0);
    }
}

TEST_F(PhysicsContactTest, ColliderBackInTheWorld_EntersAgain) {
    BoxCollider* zone = MakeBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
    Listen(ball->gameObject(), log);
    Step(2);
    zone->SetEnabled(false);
    Step(2);
    zone->SetEnabled(true);
    Step(2);
    // Nothing moved between the two enters. Switching the collider off and on is enough to end the
    // old contact and begin a new one, and the full log shows there were no extra messages.
    EXPECT_EQ(log, (Lines{"Ball:trigger-enter:Zone", "Ball:trigger-exit:Zone", "Ball:trigger-enter:Zone"}));
}

TEST_F(PhysicsContactTest, TwoTriggersEnteredInOneStep_EnterInCreationOrder) {
    // The second-made trigger sits nearer the ball, so spatial order and creation order differ.
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near one made first" : "far one made first");
        log.clear();
        // Near faces lie at z = 1.5 for the nearer trigger and 1.7 for the farther one. Running
        // both arrangements rules out an order that is right by luck of position.
        BoxCollider* first = MakeBox("First", {0, 0, nearFirst ? 2.0f : 2.2f}, {2, 2, 1}, true);
        BoxCollider* second = MakeBox("Second", {0, 0, nearFirst ? 2.2f : 2.0f}, {2, 2, 1}, true);
        Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
        Listen(ball->gameObject(), log);
        ball->SetVelocity({0, 0, 60});  // one unit per step: both are reached in the same step
        // The first step starts with the ball at z = 0 and the second at z = 1, where its front is
        // at 1.5 and does not yet overlap either trigger. The third starts at z = 2 with the front
        // at 2.5, past both near faces, so the two enters fall in the same step.
        Step(2);
        ASSERT_TRUE(log.empty()) << "surfaces only just touch at z = 1";
        Step(1);
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0], "Ball:trigger-enter:First");
        EXPECT_EQ(log[1], "Ball:trigger-enter:Second");
        for (GameObject* g : {first->gameObject(), second->gameObject(), ball->gameObject()}) Destroy(g);
        Step();
    }
}

TEST_F(PhysicsContactTest, BodyTriggerMeetingAGroup_OneEnterPerCollider) {
    // A building group: three solid colliders under one parent, side by side across the track.
    GameObject* group = Create("Group");
    // Centres at x = -1.5, 0 and 1.5 with a width of 1.4 leave gaps of 0.1. The group spans -2.2
    // to 2.2, inside the runner's 5-unit-wide volume, so the parts are met together.
    for (int i = 0; i < 3; ++i)
        MakeBox("Part" + std::to_string(i), {-1.5f + 1.5f * i, 0, 4}, {1.4f, 2, 1}, false, group->transform());
    GameObject* runner = Create("Runner");
    auto* rb = runner->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetIsKinematic(true);
    auto* volume = runner->AddComponent<BoxCollider>();
    volume->SetSize({5, 1, 1});
    volume->SetIsTrigger(true);
    Listen(runner, log);
    for (int i = 0; i < 120; ++i) {
        // The runner overlaps the parts while its z is between 3 and 5, and the loop takes it on
        // to 11.9, so the exits arrive as well.
        runner->transform()->SetPosition({0, 0, i * 0.1f});
        Step();
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CountOf(log, "Runner:trigger-enter:Part" + std::to_string(i)), 1);
        EXPECT_EQ(CountOf(log, "Runner:trigger-exit:Part" + std::to_string(i)), 1);
    }
    // Three enters and three exits. The total catches messages the counts above would miss, such
    // as one that named the group instead of a part.
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(PhysicsContactTest, ChildColliderOfABody_MessagesReachBothObjects) {
    GameObject* body = Create("Body");
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* sensor = Create("Sensor", body->transform());
    sensor->transform()->SetLocalPosition({0, 0, 1});
    auto* s = sensor->AddComponent<SphereCollider>();
    s->SetRadius(0.5f);
    s->SetIsTrigger(true);
    // The body has no collider of its own, so whatever it hears must come through the sensor on
    // its child.
    Listen(body, log);
    Listen(sensor, log);
    BoxCollider* wall = MakeBox("Wall", {0, 0, 3}, {4, 4, 1});
    Listen(wall->gameObject(), log);
    rb->SetVelocity({0, 0, 3});
    // The sensor's front starts at z = 1.5 and the wall's face is at 2.5, a gap that takes 20
    // steps at 3 units per second. After 30 steps the sensor is still inside the wall, so no exit
    // is due.
    Step(30);
    EXPECT_EQ(CountOf(log, "Sensor:trigger-enter:Wall"), 1);
    EXPECT_EQ(CountOf(log, "Body:trigger-enter:Wall"), 1) << "the body hears its compound part";
    EXPECT_EQ(CountOf(log, "Wall:trigger-enter:Sensor"), 1) << "the other side names the collider, not the body";
    EXPECT_EQ(s->attachedRigidbody(), rb);
}

TEST_F(PhysicsContactTest, DisabledComponentStillReceivesContacts) {
    BoxCollider* zone = MakeBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
    ContactLog* l = Listen(ball->gameObject(), log);
    // This disables the listening component, not the object or its collider. Contact messages must
    // reach it all the same.
    l->SetEnabled(false);
    Step(2);
    EXPECT_EQ(CountOf(log, "Ball:trigger-enter:Zone"), 1);
    (void)zone;
}

TEST_F(PhysicsContactTest, WhoReports_TriggersNeedOneBodyCollisionsNeedOneDynamicBody) {
    struct Case {
        const char* label;
        // The kinematic flags count for something only where the matching body flag is set,
        // because make() ignores them for an object without a rigid body.
        bool aBody, aKinematic, aTrigger, bBody, bKinematic, bTrigger;
        const char* expected;  // what A hears, or "" for nothing
    };
    const Case cases[] = {
        {"static trigger, static solid", false, false, true, false, false, false, ""},
        {"static trigger, kinematic solid", false, false, true, true, true, false, "trigger-enter"},
        {"kinematic trigger, static solid", true, true, true, false, false, false, "trigger-enter"},
        {"kinematic trigger, kinematic trigger", true, true, true, true, true, true, "trigger-enter"},
        {"kinematic solid, static solid", true, true, false, false, false, false, ""},
        {"kinematic solid, kinematic solid", true, true, false, true, true, false, ""},
        {"dynamic solid, static solid", true, false, false, false, false, false, "collision-enter"},
        {"dynamic solid, kinematic solid", true, false, false, true, true, false, "collision-enter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        // Builds one side of the pair: the rigid body first if there is one, then the collider,
        // then the listener, so both sides are listening before the first step.
        auto make = [&](const char* name, float x, bool body, bool kinematic, bool trigger) {
            GameObject* go = Create(name);
            go->transform()->SetPosition({x, 0, 0});
            if (body) {
                auto* rb = go->AddComponent<Rigidbody>();
                rb->SetUseGravity(false);
                rb->SetIsKinematic(kinematic);
            }
            auto* b = go->AddComponent<BoxCollider>();
            b->SetIsTrigger(trigger);
            Listen(go, log);
            return go;
        };
        GameObject* a = make("A", 0, c.aBody, c.aKinematic, c.aTrigger);
        // Unit boxes 0.9 apart overlap by 0.1, so the pair touches from the start and a missing
        // message can be put down to the reporting rule rather than to distance.
        GameObject* b = make("B", 0.9f, c.bBody, c.bKinematic, c.bTrigger);
        Step(2);
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(log.empty()) << log.size();
        } else {
            // Counts the enter rather than comparing the whole log, because the solver may push a
            // solid pair apart and so add further lines.
            EXPECT_EQ(CountOf(log, std::string("A:") + c.expected + ":B"), 1);
            EXPECT_EQ(CountOf(log, std::string("B:") + c.expected + ":A"), 1);
        }
        Destroy(a);
        Destroy(b);
        Step();
    }
}

TEST_F(PhysicsContactTest, ChangedSizeCenterOrScale_TakeEffectAtTheNextStep) {
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*grow)(BoxCollider*);
    };
    const Case cases[] = {
        {"size",
         [](BoxCollider* b) {
             // The ball spans z = 2.1 to 2.9 and the zone first reaches only 0.5. A depth of 6
             // takes it to 3.0, as both kinds of scaling do.
             b->SetSize({1, 1, 6});
         }},
        {"center",
         [](BoxCollider* b) {
             // The box keeps its size and is shifted away from its object instead, to cover z =
             // 2.0 to 3.0 around the ball.
             b->SetCenter({0, 0, 2.5f});
         }},
        {"scale",
         [](BoxCollider* b) {
             b->transform()->SetLocalScale({1, 1, 6});
         }},
        {"parent scale",
         [](BoxCollider* b) {
             // The zone's own transform is not touched here. The change has to be noticed through
             // its parent, the holder.
             b->transform()->parent()->SetLocalScale({1, 1, 6});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        GameObject* holder = Create("Holder");
        BoxCollider* zone = MakeBox("Zone", {0, 0, 0}, {1, 1, 1}, true, holder->transform());
        Rigidbody* ball = MakeBall("Ball", {0, 0, 2.5f}, 0.4f);
        Listen(ball->gameObject(), log);
        Step(3);
        ASSERT_TRUE(log.empty());
        c.grow(zone);
        Step(2);
        EXPECT_EQ(CountOf(log, "Ball:trigger-enter:Zone"), 1);
        Destroy(holder);
        Destroy(ball->gameObject());
        Step();
    }
}

TEST_F(PhysicsContactTest, IgnoredLayers_PassThroughUntilRestored) {
    BoxCollider* floor = MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->gameObject()->layer = 9;
    Rigidbody* ball = MakeBall("Ball", {0, 2, 0}, 0.5f, true);
    ball->gameObject()->layer = 8;
    Listen(ball->gameObject(), log);
    Physics::IgnoreLayerCollision(8, 9);
    // One second of fall covers about 4.9 units, so the ball ends near y = -2.9, whereas a floor
    // that held it would have kept it at 0.5.
    StepSeconds(1.0);
    EXPECT_LT(ball->position().y, -0.5f) << "fell through the ignored floor";
    EXPECT_TRUE(log.empty());

    Physics::IgnoreLayerCollision(8, 9, false);
    ball->transform()->SetPosition({0, 2, 0});
    // Moving a body by its transform keeps its velocity, so without this the ball would start
    // again at nearly 10 units per second downward.
    ball->SetVelocity({});
    StepSeconds(2.0);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f) << "rests on the floor again";
    EXPECT_EQ(CountOf(log, "Ball:collision-enter:Floor"), 1);
}

TEST_F(PhysicsContactTest, LayerChangedWhileTouching_EndsTheContactAtTheNextStep) {
    BoxCollider* floor = MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->gameObject()->layer = 9;
    // The rule covers layers 8 and 9 only. The ball has not been put on 8 yet, so the floor still
    // holds it for the first half second.
    Physics::IgnoreLayerCollision(8, 9);
    Rigidbody* ball = MakeBall("Ball", {0, 0.5f, 0}, 0.5f, true);
    Listen(ball->gameObject(), log);
    StepSeconds(0.5);
    ASSERT_EQ(log, (Lines{"Ball:collision-enter:Floor"}));
    ball->gameObject()->layer = 8;  // now ignored by the floor's layer
    Step();
    EXPECT_EQ(log, (Lines{"Ball:collision-enter:Floor", "Ball:collision-exit:Floor"}));
    StepSeconds(0.5);
    // Half a second without support takes the ball from 0.5 to about -0.73.
    EXPECT_LT(ball->position().y, -0.2f) << "falls through";
    ball->gameObject()->layer = 0;
    ball->transform()->SetPosition({0, 1, 0});
    ball->SetVelocity({});
    StepSeconds(1.0);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f) << "rests on the floor again";
    // Counted over the whole test: one enter before the layer change and one after the ball is put
    // back above the floor.
    EXPECT_EQ(CountOf(log, "Ball:collision-enter:Floor"), 2);
}

TEST_F(PhysicsContactTest, SwitchingToTrigger_EndsTheSolidContactAndStartsATriggerOne) {
    BoxCollider* floor = MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* ball = MakeBall("Ball", {0, 0.5f, 0}, 0.5f, true);
    Listen(ball->gameObject(), log);
    StepSeconds(0.5);
    ASSERT_EQ(log, (Lines{"Ball:collision-enter:Floor"}));
    // The ball stays where it is, so the overlap goes on while its kind changes. The old contact
    // must be closed with a collision exit before the trigger enter is sent.
    floor->SetIsTrigger(true);
    Step(2);
    EXPECT_EQ(log, (Lines{"Ball:collision-enter:Floor", "Ball:collision-exit:Floor", "Ball:trigger-enter:Floor"}));
}

namespace {
// Runs an action when a trigger enter arrives, as game handlers that switch things off do.
class EnterAction : public Component {
public:
    std::function<void(Collider&)> action;
    void OnTriggerEnter(Collider& c) override {
        // Calling an empty std::function throws, so a component that has not been given an action
        // yet does nothing instead.
        if (action) action(c);
    }
};
}  // namespace

TEST_F(PhysicsContactTest, HandlerSwitchesThePickupOff_ItsExitFollowsAndThePickupHearsNothing) {
    GameObject* runner = Create("Runner");
    auto* rb = runner->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    runner->AddComponent<BoxCollider>()->SetIsTrigger(true);
    Listen(runner, log);
    // This runs while enter messages are being handed out. The runner was made first and hears
    // first, so the pickup is already inactive when its own turn comes.
    runner->AddComponent<EnterAction>()->action = [](Collider& c) { c.gameObject()->SetActive(false); };
    BoxCollider* pickup = MakeBox("Pickup", {0, 0, 3}, {1, 1, 1}, true);
    Listen(pickup->gameObject(), log);
    for (int i = 0; i < 60; ++i) {
        runner->transform()->SetPosition({0, 0, i * 0.1f});
        Step();
    }
    // The runner, which heard the enter, also gets the matching exit, while the pickup gets
    // neither. The runner goes on through the empty spot to z = 5.9 without another line.
    EXPECT_EQ(log, (Lines{"Runner:trigger-enter:Pickup", "Runner:trigger-exit:Pickup"}));
}

TEST_F(PhysicsContactTest, HandlerDisablesAColliderWhoseEnterIsStillQueued_NeitherEnterNorExitArrives) {
    BoxCollider* first = MakeBox("First", {0, 0, 0}, {2, 2, 2}, true);
    BoxCollider* second = MakeBox("Second", {0, 0, 0.5f}, {2, 2, 2}, true);
    Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
    Listen(ball->gameObject(), log);
    // The ball overlaps both triggers from the start, so both enters fall due in the same step and
    // First, made earlier, comes first. The name check keeps the action from running for any other
    // trigger.
    ball->gameObject()->AddComponent<EnterAction>()->action = [second](Collider& c) {
        if (c.name() == "First") second->SetEnabled(false);
    };
    Step(3);
    // No exit for Second either: the ball never heard it enter, and an exit without an enter would
    // upset handlers that count the two against each other.
    EXPECT_EQ(log, (Lines{"Ball:trigger-enter:First"}));
    (void)first;
}

TEST_F(PhysicsContactTest, FallOntoAFloor_StartsInTheStepTheContactActsWithTheImpactSpeed) {
    // A body dropped from rest lands at any point within a step (the phase): the start must
    // come in the step whose solver first stops it, and carry the speed the body had when that
    // step began, not what the solver left (a late start reads a body already at rest and
    // judges any fall soft).
    constexpr float dt = 1.0f / 60.0f;
    constexpr float g = 9.81f;
    const float heights[] = {0.3f, 1.0f, 4.0f, 12.0f, 30.0f};
    const float phases[] = {0.0f, 0.25f, 0.5f, 0.75f};
    PhysicsWorld& world = PhysicsWorld::Instance();
    for (bool box : {false, true}) {
        for (float h : heights) {
            for (float phase : phases) {
                SCOPED_TRACE(std::string(box ? "box" : "ball") + " h " + std::to_string(h) + " phase " +
                             std::to_string(phase));
                // Speed after falling h from rest, the square root of 2gh; for h = 1 that is about
                // 4.43.
                float impact = std::sqrt(2.0f * g * h);
                GameObject* floor = MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20})->gameObject();
                GameObject* go = Create("Body");
                // 0.5 is the resting height of the centre for both shapes. The phase adds a
                // fraction of one step's travel at impact speed: for h = 1 and phase 0.5 that is
                // 4.43 * 0.5 / 60, about 0.037, so the body starts near y = 1.537.
                go->transform()->SetPosition({0, 0.5f + h + phase * impact * dt, 0});
                Rigidbody* rb = go->AddComponent<Rigidbody>();
                if (box)
                    go->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
                else
                    go->AddComponent<SphereCollider>()->SetRadius(0.5f);
                ContactLog* heard = Listen(go, log);
                // From here the world is stepped directly instead of through the fixture, so that
                // the velocity can be read immediately before and after a single physics step.
                world.Sync();

                int actedAt = -1, startedAt = -1;
                Vec3 arriving{};
                // Stops once both events have been seen. The longest fall, 30 units, takes about
                // 2.5 s or 148 steps, so 240 is a limit that a working landing does not reach.
                for (int step = 0; step < 240 && (actedAt < 0 || startedAt < 0); ++step) {
                    Vec3 before = rb->velocity();
                    size_t starts = heard->collisions.size();
                    world.Step(dt);
                    Vec3 freeFall = before + Vec3{0, -g * dt, 0};
                    // In free fall a step changes the vertical speed by exactly -g * dt, about
                    // -0.164. Any other change means the solver acted on the contact, and the
                    // velocity from before that step is the arrival speed.
                    if (actedAt < 0 && std::fabs(rb->velocity().y - freeFall.y) > 1e-3f) {
                        actedAt = step;
                        arriving = before;
                    }
                    // The listener's list grows when a collision start is delivered, so comparing
                    // its size across the step dates the message.
                    if (startedAt < 0 && heard->collisions.size() > starts) startedAt = step;
                }
                ASSERT_GE(actedAt, 0);
                EXPECT_EQ(startedAt, actedAt);
                ASSERT_EQ(heard->collisions.size(), 1u);
                const Collision& c = heard->collisions[0];
                EXPECT_EQ(c.gameObject, floor);
                // The floor stands still: the relative velocity is minus the body's own.
                EXPECT_NEAR(c.relativeVelocity.y, -arriving.y, 1e-4f);
                // Speed builds up in jumps of g * dt, so the arrival speed can miss the ideal
                // value by about one jump. The margin is one and a half jumps plus 0.02, about
                // 0.265.
                EXPECT_NEAR(c.relativeVelocity.y, impact, g * dt * 1.5f + 0.02f);
                EXPECT_GE(c.contactCount(), 1);
                // c refers into the listener's list, and the listener hangs on go, so the checks
                // have to be done before this.
                Destroy(go);
                Destroy(floor);
                Step();
                // Cleared after the step, so that lines logged while the objects leave the world
                // do not carry over into the next drop.
                log.clear();
            }
        }
    }
}
