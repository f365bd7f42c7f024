// The end walls: the flying enemy smashing through one nearly freezes time for a quarter second
// of real time; the wall stops colliding, its label goes and its pane bursts into shards. Labels
// follow the device's format.
#include <cmath>

#include "EndFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/track/EndWall.h"
#include "game/track/FlyingDebris.h"

using engine::Collider;
using engine::GameObject;
using engine::Instantiate;
using engine::Resources;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Time;
using engine::Vec3;

TEST_F(EndFixture, EndWall_LabelShowsTheNumberWithTheDevicesSeparator) {
    struct Case {
        float multi;
        char point;
        const char* label;
    } cases[] = {
        {1.5f, '.', "x1.5"}, {1.5f, ',', "x1,5"}, {2.0f, '.', "x2"}, {12.25f, ',', "x12,25"}, {0.1f, '.', "x0.1"}};
    for (const Case& c : cases) EXPECT_EQ(EndWall::LabelFor(c.multi, c.point), c.label);

    GameObject* go = Instantiate(Resources::Load("Finale/EndWall"));
    auto* wall = go->GetComponent<EndWall>();
    wall->multi = 1.5f;
    Step();
    EXPECT_EQ(wall->txt->text, EndWall::LabelFor(1.5f, EndWall::DeviceDecimalPoint()));
}

TEST_F(EndFixture, EndWall_SmashFreezesTimeForAQuarterSecondOfRealTime) {
    GameObject* go = Instantiate(Resources::Load("Finale/EndWall"));
    go->transform()->SetPosition({0, 0, 6});
    auto* wall = go->GetComponent<EndWall>();
    Collider* pane = go->GetComponent<Collider>();
    ASSERT_TRUE(pane->isTrigger());

    // Anything else passing through leaves the wall standing.
    GameObject* bird = Create("Bird");
    bird->transform()->SetPosition({2, 5, 0});
    bird->AddComponent<SphereCollider>();
    auto* birdBody = bird->AddComponent<Rigidbody>();
    birdBody->SetUseGravity(false);
    birdBody->SetVelocity({0, 0, 20});

    GameObject* body = Create("EnemyPart");
    body->tag = "EnemyEnd";
    body->transform()->SetPosition({0, 5, 0});
    body->AddComponent<SphereCollider>()->SetRadius(0.4f);
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 20});
    Step();

    double hitAt = -1;
    for (int i = 0; i < 60 && hitAt < 0; ++i) {
        Step();
        if (tm->targetScale() == 0.05f) hitAt = Time::unscaledTimeAsDouble;
    }
    ASSERT_GE(hitAt, 0.0) << "the enemy never reached the wall";
    EXPECT_FLOAT_EQ(tm->rate(), 12.0f);
    EXPECT_FALSE(pane->enabled());
    EXPECT_FALSE(wall->txt->gameObject()->activeSelf());

    StepSeconds(0.2);
    EXPECT_LT(Time::timeScale, 0.3f);
    EXPECT_FLOAT_EQ(tm->targetScale(), 0.05f);
    StepSeconds(0.07);
    EXPECT_FLOAT_EQ(tm->targetScale(), 1.0f);
    EXPECT_FLOAT_EQ(tm->rate(), 8.0f);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

TEST_F(EndFixture, EndWall_SmashBurstsThePaneIntoShardsThatLeaveTheFlightAlone) {
    GameObject* go = Instantiate(Resources::Load("Finale/EndWall"));
    go->transform()->SetPosition({0, 0, 8});
    auto* wall = go->GetComponent<EndWall>();
    ASSERT_TRUE(wall->glass);
    ASSERT_TRUE(wall->shards);
    ASSERT_TRUE(wall->shardFlight);
    ASSERT_EQ(wall->shardFlight->pieces.size(), 32u);
    EXPECT_FALSE(wall->shards->activeSelf());

    // The real end enemy, let go in front of the pane and flying straight through it.
    EndEnemy* e = Enemy({0, 10, 0});
    e->ragdoll->Ragdoll(true);
    e->ragdoll->Velocity({0, 0, 20});
    for (int i = 0; i < 60 && !wall->burst(); ++i) Step();
    ASSERT_TRUE(wall->burst()) << "the enemy never reached the wall";
    Vec3 hipAtSmash = e->hip->velocity();
    EXPECT_FALSE(wall->glass->enabled());
    EXPECT_TRUE(wall->shards->activeInHierarchy());

    // The shards only show: no body of theirs is in the world, and each flies on ahead.
    EXPECT_EQ(wall->shards->GetComponentsInChildren<Collider>(true).size(), 0u);
    StepSeconds(0.5);
    int ahead = 0;
    FlyingDebris* flight = wall->shardFlight.get();
    for (size_t i = 0; i < flight->pieces.size(); ++i) {
        ASSERT_TRUE(flight->pieces[i]);
        EXPECT_GT(flight->velocity(i).magnitude(), 0.5f);
        ahead += flight->pieces[i]->position().z > 8.0f;
    }
    EXPECT_GE(ahead, 28);
    // Shards and enemy never meet: the flight keeps its speed along the road.
    EXPECT_NEAR(e->hip->velocity().z, hipAtSmash.z, 1.0f);

    // They shrink away like a building's debris and are gone after two scaled seconds.
    StepSeconds(EndWall::kShardLife + 2.0);
    EXPECT_FALSE(wall->shards->activeSelf());
}
