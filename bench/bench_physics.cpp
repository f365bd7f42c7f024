// One physics step of the finale's worst case, through our layer and on plain Bullet side by
// side: 100 static boxes (the platforms), a 12-body ragdoll (the end enemy) and 64 debris
// chunks (four burst floors). "Moving" times the first two seconds after the ragdoll is let go
// and the debris bursts, over several fresh scenes; "Settled" times the same scene once
// everything has come to rest and sleeps. Each reports the median and 99th percentile of one
// step in microseconds; the summary at the end prints our layer against the twin.
//
// The twin is built from the same numbers with the same world settings (solver, broadphase,
// sleeping, damping, friction, sweep thresholds), so the difference is what our layer adds:
// syncing transforms, writing bodies back and turning manifolds into messages.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/runtime/Engine.h"

using engine::BoxCollider;
using engine::CharacterJoint;
using engine::Collider;
using engine::Engine;
using engine::GameObject;
using engine::HeadlessPlatform;
using engine::HingeJoint;
using engine::Joint;
using engine::Log;
using engine::LogLevel;
using engine::PhysicsWorld;
using engine::Quat;
using engine::RagdollBuilder;
using engine::Rigidbody;
using engine::Vec3;

namespace {
// Every step is 1/60 s, so 120 steps make one two-second episode and 1200 steps give a scene 20
// simulated seconds to come to rest before 600 steps are timed.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kEpisodeSteps = 120;
constexpr int kEpisodes = 12;
constexpr int kSettleSteps = 1200;
constexpr int kSettledSteps = 600;
const Vec3 kRagdollAt{0, 2.0f, 0};
const Vec3 kDebrisAt{6, 1.5f, 6};
constexpr float kChunk = 0.3f;

struct Stats {
    double median = 0, p99 = 0;
};
// Filled by Report while the benchmarks run and read by main afterwards. A key is missing when its
// benchmark was filtered out, so main checks with count before it reads.
std::map<std::string, Stats> results;

// Sorts the caller's samples in place and reads by index, so the vector must hold at least one
// value. With 4320 samples the median is element 2160 and the 99th percentile is element 4276
// (4320 * 0.99, cut down); the min keeps that index inside the vector.
Stats Summarise(std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    Stats s;
    s.median = us[us.size() / 2];
    s.p99 = us[std::min(us.size() - 1, static_cast<size_t>(us.size() * 0.99))];
    return s;
}

// The two counters have fixed names, so a second call in the same benchmark overwrites the first.
// The side-by-side benchmarks therefore erase them and publish one median for each side.
void Report(benchmark::State& state, const std::string& name, std::vector<double>& us) {
    Stats s = Summarise(us);
    results[name] = s;
    state.counters["median_us"] = s.median;
    state.counters["p99_us"] = s.p99;
}

// A 10 by 10 grid whose spacing equals the box width, so neighbours touch and form one floor. Box
// 0 is centred at (-15, -0.25, -15) and box 99 at (12, -0.25, 12); with a half height of 0.25 the
// top lies at y = 0.
Vec3 StaticBoxAt(int i) { return {(i % 10 - 5) * 3.0f, -0.25f, (i / 10 - 5) * 3.0f}; }
// Fills a 4 x 4 x 4 block: i % 4 picks the column, i / 4 % 4 the row and i / 16 the layer. Chunk 0
// is offset by -0.45 on each axis, chunk 21 (1, 1, 1) by -0.15 and chunk 63 by +0.45. The spacing
// equals the edge length, so the chunks start face to face.
Vec3 ChunkAt(int i) {
    return kDebrisAt + Vec3{(i % 4 - 1.5f) * kChunk, (i / 4 % 4 - 1.5f) * kChunk, (i / 16 - 1.5f) * kChunk};
}

// ---------------------------------------------------------------------------------------------
// Our layer.

struct OurScene {
    std::unique_ptr<Engine> engine;
    RagdollBuilder::Result ragdoll;
    std::vector<Rigidbody*> chunks;

    // Builds everything kinematic and lets it go only at the end. PlainScene copies the ragdoll's
    // poses from here, so it has to be built after this constructor and before the first Step.
    OurScene() {
        Engine::ResetGlobals();
        Log::SetEcho(LogLevel::Error, false);
        engine = std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(), nullptr);
        for (int i = 0; i < 100; ++i) {
            GameObject* go = GameObject::Create("Platform");
            go->transform()->SetPosition(StaticBoxAt(i));
            go->AddComponent<BoxCollider>()->SetSize({3, 0.5f, 3});
        }
        GameObject* enemy = GameObject::Create("Enemy");
        enemy->transform()->SetPosition(kRagdollAt);
        RagdollBuilder::Settings rs;
        rs.startKinematic = true;
        ragdoll = RagdollBuilder::Build(enemy, rs);
        for (int i = 0; i < 64; ++i) {
            GameObject* go = GameObject::Create("Chunk");
            go->transform()->SetPosition(ChunkAt(i));
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetIsKinematic(true);
            go->AddComponent<BoxCollider>()->SetSize({kChunk, kChunk, kChunk});
            chunks.push_back(rb);
        }
        // Runs while all the bodies are still kinematic, so the loops below are a real switch to
        // dynamic, the same change that PlainScene::Release makes.
        PhysicsWorld::Instance().Sync();
        // The hit and the burst.
        for (Rigidbody* rb : ragdoll.bodies) {
            rb->SetIsKinematic(false);
            // The velocity comes after the switch to dynamic. The twin's ragdoll gets the same (0,
            // 3, 3).
            rb->SetVelocity({0, 3, 3});
        }
        for (Rigidbody* rb : chunks) {
            rb->SetIsKinematic(false);
            // Strength 35, radius 3 and upward shift 1 are repeated by hand in
            // PlainScene::Release; change them in both places or the two scenes drift apart.
            rb->AddExplosionForce(35.0f, kDebrisAt + Vec3{0.1f, -0.2f, 0.05f}, 3.0f, 1.0f);
        }
    }
    // The body of a destructor runs before the members are destroyed, so the globals are reset
    // while the engine still exists.
    ~OurScene() { Engine::ResetGlobals(); }
    // Static because the world is a singleton. For the same reason two OurScene objects cannot be
    // alive side by side: the second would reset the globals of the first.
    static void Step() { PhysicsWorld::Instance().Step(kDt); }
    static int Awake() { return PhysicsWorld::Instance().awakeBodyCount(); }
};

// ---------------------------------------------------------------------------------------------
// The plain Bullet twin, with the settings our layer gives each body.

struct PlainScene {
    // Declaration order matters. The world keeps pointers to the four objects above it, so they
    // must be built before it and destroyed after it. Bodies likewise point to their shapes and
    // motion states, and joints to bodies; members go in reverse order, so joints are freed first
    // and shapes last.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    // Bullet multiplies velocity by (1 - damping)^dt, while a drag value here means a factor of 1
    // / (1 + drag * dt) per step. This solves for the damping that gives the same factor: drag
    // 0.05 becomes about 0.0488, which is again 0.99917 over one step.
    static float Damp(float drag) { return drag > 0 ? 1.0f - std::pow(1.0f / (1.0f + drag * kDt), 1.0f / kDt) : 0.0f; }

    // A mass of 0 makes a static body, which gets no inertia and no sweep settings. The returned
    // pointer is not owning, and it stays valid as the vectors grow because they hold unique_ptrs.
    btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, Vec3 at, float mass, float angularDrag, float minExtent) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        motions.push_back(std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z))));
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), shape.get(), inertia);
        info.m_friction = 0.6f;
        info.m_linearDamping = 0;
        info.m_angularDamping = Damp(angularDrag);
        auto body = std::make_unique<btRigidBody>(info);
        if (mass > 0) {
            // Sweeping starts once a body moves more than its own smallest thickness in one step,
            // with a sphere that fits inside it. For a chunk minExtent is 0.15, so the threshold
            // is 0.3 per step (18 units a second) and the sphere's radius is 0.12.
            body->setCcdMotionThreshold(2.0f * minExtent);
            body->setCcdSweptSphereRadius(0.8f * minExtent);
        }
        world.addRigidBody(body.get());
        shapes.push_back(std::move(shape));
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    static std::unique_ptr<btCollisionShape> BoxShape(Vec3 half) {
        auto b = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        // Bullet's usual margin of 0.04 would be large for a thin box, so it is limited to a fifth
        // of the smallest half extent. A chunk (0.15) gets 0.03; a platform (0.25) would get 0.05
        // and stays at 0.04.
        b->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        return b;
    }

    // The ragdoll from the shapes and joints the builder made, in the same poses.
    void AddRagdoll(const RagdollBuilder::Result& r) {
        // Maps each source body to its twin. The joints are made in a second loop because both
        // ends of a joint must already be in this map.
        std::map<Rigidbody*, btRigidBody*> twin;
        for (Rigidbody* rb : r.bodies) {
            Collider::Shape s = rb->attachedColliders()[0]->WorldShape();
            std::unique_ptr<btCollisionShape> shape;
            float minExtent = s.radius;
            if (s.kind == Collider::Shape::Kind::Box) {
                shape = BoxShape(s.halfExtents);
                minExtent = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            } else if (s.kind == Collider::Shape::Kind::Sphere) {
                shape = std::make_unique<btSphereShape>(s.radius);
            } else {
                // Bullet's capsule height is the distance between the centres of the two end caps,
                // not the full length, hence twice halfHeight without the radius.
                shape = std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfHeight);
            }
            btRigidBody* b = Add(std::move(shape), rb->transform()->position(), rb->mass(), rb->angularDrag(),
                                 std::min(minExtent, 0.5f));
            b->setLinearVelocity(btVector3(0, 3, 3));
            twin[rb] = b;
        }
        for (Rigidbody* rb : r.bodies) {
            Joint* j = rb->gameObject()->GetComponent<Joint>();
            // A body without a joint, such as the root that the others hang from, adds no
            // constraint.
            if (!j) continue;
            Rigidbody* other = j->connectedBody.get();
            Vec3 a = j->anchor;
            // The anchor is added without turning it, which holds while the bodies stand
            // unrotated. The same point is then expressed from the other body: position (0, 1, 0)
            // with anchor (0, 0.2, 0) and the other body at (0, 0.8, 0) gives b = (0, 0.4, 0).
            Vec3 at = rb->transform()->position() + a;
            Vec3 b = at - other->transform()->position();
            if (auto* h = dynamic_cast<HingeJoint*>(j)) {
                // Bullet's hinge turns about the Z axis of its frame, so the frame is rotated
                // until forward lies on the joint's axis. Limits are in degrees on our side and
                // radians in Bullet.
                Quat q = Quat::FromToRotation(Vec3::forward(), h->axis.normalized());
                btQuaternion bq(q.x, q.y, q.z, q.w);
                auto c = std::make_unique<btHingeConstraint>(*twin[rb], *twin[other],
                                                             btTransform(bq, btVector3(a.x, a.y, a.z)),
                                                             btTransform(bq, btVector3(b.x, b.y, b.z)));
                c->setLimit(h->limitMin * 0.0174533f, h->limitMax * 0.0174533f);
                joints.push_back(std::move(c));
            } else if (auto* cj = dynamic_cast<CharacterJoint*>(j)) {
                // A cone-twist constraint twists about the X axis of its frame. The swing axis is
                // flattened against x to get a perpendicular y, and looking along x cross y with y
                // up yields a frame whose X is the twist axis.
                Vec3 x = cj->axis.normalized();
                Vec3 y = Vec3::ProjectOnPlane(cj->swingAxis, x).normalized();
                Quat q = Quat::LookRotation(Vec3::Cross(x, y), y);
                btQuaternion bq(q.x, q.y, q.z, q.w);
                auto c = std::make_unique<btConeTwistConstraint>(*twin[rb], *twin[other],
                                                                 btTransform(bq, btVector3(a.x, a.y, a.z)),
                                                                 btTransform(bq, btVector3(b.x, b.y, b.z)));
                // Bullet takes one twist span that applies both ways, so the range is halved:
                // limits of -20 and 20 degrees give 20 degrees, or 0.349 radians.
                c->setLimit(cj->swing2Limit * 0.0174533f, cj->swing1Limit * 0.0174533f,
                            (cj->highTwistLimit - cj->lowTwistLimit) * 0.5f * 0.0174533f);
                joints.push_back(std::move(c));
            }
            // The true turns off collision between the two linked bodies, which would otherwise
            // push against each other at the joint.
            world.addConstraint(joints.back().get(), true);
        }
    }

    explicit PlainScene(const RagdollBuilder::Result& ragdollSource) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Only active bodies get their bounding boxes refreshed, so sleeping ones cost nothing
        // there. The settled figures depend on this.
        world.setForceUpdateAllAabbs(false);
        for (int i = 0; i < 100; ++i) Add(BoxShape({1.5f, 0.25f, 1.5f}), StaticBoxAt(i), 0, 0, 0.25f);
        AddRagdoll(ragdollSource);
        for (int i = 0; i < 64; ++i) {
            btRigidBody* b = Add(BoxShape({kChunk / 2, kChunk / 2, kChunk / 2}), ChunkAt(i), 1.0f, 0.05f, kChunk / 2);
            chunkBodies.push_back(b);
        }
        // Like the game's, every body waits kinematic until the hit and the burst.
        for (auto& b : bodies) {
            // Platforms have an inverse mass of 0. They stay static, and skipping them also avoids
            // the division by zero in the next line.
            if (b->getInvMass() == 0) continue;
            masses.push_back({b.get(), 1.0f / b->getInvMass(), b->getLocalInertia(), b->getLinearVelocity()});
            // Bullet picks the collision group and applies gravity when a body is added, according
            // to whether it is dynamic at that moment. A change of kind therefore needs the body
            // taken out and put back.
            world.removeRigidBody(b.get());
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setMassProps(0, btVector3(0, 0, 0));
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->forceActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(b.get());
        }
    }
    struct Held {
        btRigidBody* body;
        float mass;
        btVector3 inertia, velocity;
    };
    std::vector<Held> masses;
    std::vector<btRigidBody*> chunkBodies;
    bool released = false;

    // What plain Bullet code does to let a kinematic body go: out of the world, dynamic, back in.
    void Release() {
        for (Held& h : masses) {
            world.removeRigidBody(h.body);
            h.body->setCollisionFlags(h.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            h.body->setMassProps(h.mass, h.inertia);
            // setMassProps changes only the local inertia; the tensor in world space, which turns
            // torque into spin, has to be recomputed from it.
            h.body->updateInertiaTensor();
            // Must be the forced variant: plain setActivationState is ignored while a body is in
            // DISABLE_DEACTIVATION. Without this the bodies would never sleep and the settled case
            // would not settle.
            h.body->forceActivationState(ACTIVE_TAG);
            h.body->setLinearVelocity(h.velocity);
            world.addRigidBody(h.body);
        }
        // The same explosion as Rigidbody::AddExplosionForce: at the nearest point of each chunk.
        const Vec3 blast = kDebrisAt + Vec3{0.1f, -0.2f, 0.05f};
        // The push is aimed from one unit below the blast, which lifts the chunks. Its strength
        // still falls off with the distance to the blast itself: at 0.3 it is 35 * (1 - 0.1) =
        // 31.5.
        const Vec3 from = blast - Vec3{0, 1, 0};
        for (btRigidBody* b : chunkBodies) {
            btVector3 o = b->getWorldTransform().getOrigin();
            Vec3 c{o.x(), o.y(), o.z()};
            Vec3 at{std::clamp(blast.x, c.x - kChunk / 2, c.x + kChunk / 2),
                    std::clamp(blast.y, c.y - kChunk / 2, c.y + kChunk / 2),
                    std::clamp(blast.z, c.z - kChunk / 2, c.z + kChunk / 2)};
            float dist = Vec3::Distance(at, blast);
            if (dist > 3.0f) continue;
            Vec3 dir = (at - from).normalized() * (35.0f * (1.0f - dist / 3.0f));
            // Applied away from the centre, the force also spins the chunk. Bullet adds forces up
            // until the next step and then clears them, so the push lasts for just the step that
            // follows.
            b->applyForce(btVector3(dir.x, dir.y, dir.z), btVector3(at.x - c.x, at.y - c.y, at.z - c.z));
        }
        released = true;
    }
    ~PlainScene() {
        // Constraints leave before the bodies they refer to, and both leave before the member
        // vectors free them, so the world never holds a pointer to a destroyed object.
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void Step() {
        // The first Step of a scene includes the release, so it is part of the twin's first sample
        // in each moving episode: 36 of its 4320 samples.
        if (!released) Release();
        // With zero substeps Bullet advances by exactly the given time in one step, without its
        // accumulator or interpolation, so one call is one measured step.
        world.stepSimulation(kDt, 0, kDt);
    }
    int Awake() const {
        int n = 0;
        for (auto& b : bodies)
            if (b->getInvMass() > 0 && b->isActive()) ++n;
        return n;
    }
};

template <class Scene>
double TimeStep(Scene& s) {
    auto t0 = std::chrono::steady_clock::now();
    s.Step();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

// Ours and the twin step in turn, so a busy machine slows both alike.
void Moving_SideBySide(benchmark::State& state) {
    std::vector<double> ours, plain;
    for (auto _ : state) {
        for (int e = 0; e < kEpisodes; ++e) {
            OurScene s;
            // Declared after s, so it copies the untouched start poses and is destroyed first.
            // Building both scenes stays outside the samples but inside the library's own
            // iteration time, so the counters are the figures to read.
            PlainScene p(s.ragdoll);
            for (int i = 0; i < kEpisodeSteps; ++i) {
                ours.push_back(TimeStep(s));
                plain.push_back(TimeStep(p));
            }
        }
    }
    Report(state, "moving/ours", ours);
    Report(state, "moving/plain", plain);
    state.counters.erase("median_us");
    state.counters.erase("p99_us");
    state.counters["ours_median_us"] = results["moving/ours"].median;
    state.counters["plain_median_us"] = results["moving/plain"].median;
}

void Settled_SideBySide(benchmark::State& state) {
    std::vector<double> ours, plain;
    int awake = 0;
    for (auto _ : state) {
        OurScene s;
        PlainScene p(s.ragdoll);
        for (int i = 0; i < kSettleSteps; ++i) {
            s.Step();
            p.Step();
        }
        // Sums both sides over all iterations. Zero means everything was asleep; anything else
        // means the settled figures include bodies that still move.
        awake += s.Awake() + p.Awake();
        for (int i = 0; i < kSettledSteps; ++i) {
            ours.push_back(TimeStep(s));
            plain.push_back(TimeStep(p));
        }
    }
    Report(state, "settled/ours", ours);
    Report(state, "settled/plain", plain);
    state.counters.erase("median_us");
    state.counters.erase("p99_us");
    state.counters["ours_median_us"] = results["settled/ours"].median;
    state.counters["plain_median_us"] = results["settled/plain"].median;
    state.counters["awake_after_settling"] = awake;
}

// The fixed count keeps the library from choosing its own from times that include scene building.
// Three iterations give 4320 moving samples and 1800 settled ones per side.
BENCHMARK(Moving_SideBySide)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Settled_SideBySide)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto row = [](const char* label, const char* ours, const char* plain) {
        // Prints nothing unless both sides ran; operator[] on a missing key would insert zeros. A
        // ratio above 1 means our layer is slower: 150 against 100 us prints 1.50.
        if (!results.count(ours) || !results.count(plain)) return;
        const Stats& o = results[ours];
        const Stats& p = results[plain];
        std::printf(
            "%-8s  ours median %7.1f us  p99 %7.1f us | plain median %7.1f us  p99 %7.1f us | ratio %.2f / %.2f\n",
            label, o.median, o.p99, p.median, p.p99, o.median / p.median, o.p99 / p.p99);
    };
    std::printf("\nOne step, 100 static boxes + 12-body ragdoll + 64 chunks:\n");
    row("moving", "moving/ours", "moving/plain");
    row("settled", "settled/ours", "settled/plain");
    if (results.count("moving/ours") && results.count("settled/ours"))
        std::printf("settled / moving (ours): %.2f\n", results["settled/ours"].median / results["moving/ours"].median);
    return 0;
}
