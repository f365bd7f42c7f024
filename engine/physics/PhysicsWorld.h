#pragma once
// The runtime's view of physics: one call per fixed step. Behind it sits a single-threaded
// Bullet world. Rigidbody, Collider and Joint components register here when enabled and leave
// when disabled; the world owns the Bullet world, each component owns its own Bullet objects.
// Results are deterministic for the same inputs: everything is kept and visited in insertion
// order, and contact messages are ordered by collider creation.
//
// One step: take the colliders whose fields were set or whose transforms moved (the world is
// told of both rather than looking, so colliders nobody touches cost this layer nothing), build
// what is new or changed (the BodyBuilder), push transforms that code moved, step Bullet, write
// dynamic bodies back to their transforms, then compare the touching pairs with the previous
// step and send exits, then enters (the ContactTracker).
#include <cstdint>
#include <memory>
#include <vector>

#include "Collision.h"
#include "ContactTracker.h"
#include "RaycastHit.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

class btCollisionObject;
class btPersistentManifold;

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class Layer;
class Joint;

/// The single world. Owns the Bullet world; called by the runtime once per fixed step.
class PhysicsWorld {
public:
    /// The process-wide world.
    static PhysicsWorld& Instance();
    /// False once the process has torn the world down (components then leave it alone).
    static bool Alive();
    ~PhysicsWorld();

    /// One fixed step of dt scaled seconds: push transforms, step, write back, dispatch contacts.
    void Step(float dt);
    /// Drops every body (scene unload happens through component destruction; this is for tests).
    void Reset();
    /// Builds pending bodies and pushes moved transforms without stepping (for queries).
    void Sync();

    // Counters for tests and benchmarks.
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int jointCount() const;
    int awakeBodyCount() const;
    int touchingPairCount() const { return contacts_.touchingPairCount(); }
    /// Levels of Bullet's tree of resting objects (0 when empty).
    int staticTreeDepth() const;
    /// Benchmarks: with timing on, the wall seconds spent inside Bullet's own step add up in
    /// bulletSeconds() (the clock is read only then).
    void SetTimeBulletSteps(bool on) { timeBullet_ = on; }
    double bulletSeconds() const { return bulletSeconds_; }

    // Component hooks, called by engine/physics components only.
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb, bool dispatch);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c, bool dispatch);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    void ColliderKindChanged(Collider* c);
    void ColliderFieldsChanged(Collider* c);
    void BodyKindChanged(Rigidbody* rb);
    void LayersChanged() { layersDirty_ = true; }
    /// Every collider in the world, in the order they entered it.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    bool Raycast(Vec3 origin, Vec3 dir, float maxDistance, uint32_t layerMask, bool hitTriggers, RaycastHit& hit);

    /// The collider behind a Bullet object and child index (engine/physics only).
    static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);

private:
    PhysicsWorld();
    struct Impl;

    void EnsureWorld();
    void Flush();
    void PollColliders();
    void CheckShape(Collider* c);
    void MarkReshaped(Collider* c);
    static void HeardMove(Transform* t);
    static void Unwatch(Collider* c);
    void PushTransforms(float dt, bool stepFollows);
    void WriteBack();
    void BalanceStaticTree();
    void ScaleJointLimits(float share);
    void BuildBody(Rigidbody* rb);
    void PullFromBullet(Rigidbody* rb);
    void BuildStandalone(Collider* c);
    void FormJoint(Joint* j);
    void BreakJoint(Joint* j);
    void AttachCollider(Collider* c, Rigidbody* rb);
    void DetachCollider(Collider* c);
    Rigidbody* FindBodyFor(Collider* c) const;
    void WakeAround(Collider* c);

    std::unique_ptr<Impl> impl_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Joint*> joints_;
    // Colliders whose transforms moved since the last poll, then (sorted by entry into the
    // world, the order the world keeps everything in) the ones this step poses.
    std::vector<Collider*> moved_;
    std::vector<Collider*> posing_;
    std::vector<Collider*> reshaped_;
    struct SeenLayer {
        const Layer* at;  // the collider's object's layer
        int seen;
    };
    std::vector<SeenLayer> layers_;  // beside colliders_, one for one
    uint64_t layerChangesSeen_ =
        0;  // Layer::changes() at the last look at them  // colliders whose fields were set since the last poll
    uint64_t nextOrder_ = 0;
    ContactTracker contacts_;
    Vec3 appliedGravity_{0, -9.81f, 0};
    bool layersDirty_ = false;
    bool buildPending_ = false;  // something waits for BuildBody or BuildStandalone
    bool jointsPending_ = false;
    float lastDt_ = 1.0f / 60.0f;
    uint64_t polledAt_ = 0;       // Transform::latestVersion() at the last PollColliders
    bool anyMoved_ = true;        // some transform changed before this step's poll
    bool anyAwake_ = true;        // some object in Bullet was awake after this step
    bool ridingTriggers_ = true;  // a trigger riding on a body may be in Bullet (they never sleep)
    int balancedLeaves_ = 0;      // leaves of Bullet's static tree when it was last rebuilt
    bool timeBullet_ = false;
    double bulletSeconds_ = 0.0;
    struct DampingMemo {
        float dt = -1.0f, drag = -1.0f, damping = 0.0f;  // Bullet's damping for this drag and step
    };
    DampingMemo linearDamping_, angularDamping_;
    float limitShare_ = 1.0f;  // the step's share of a full step the joint limits were set for
    int limitJoints_ = 0;      // and the joints in Bullet then
};

}  // namespace engine
