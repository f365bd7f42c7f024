#pragma once
// The runtime's view of physics: one call per fixed step. Behind it sits a single-threaded
// Bullet world. Rigidbody, Collider and Joint components register here when enabled and
// leave when disabled; the world owns the Bullet world, the components own their own Bullet
// objects. Results are deterministic for the same inputs: everything is kept and visited in
// insertion order and contact messages are ordered by collider creation.
#include <cstdint>
#include <memory>
#include <vector>

#include "../math/Quat.h"
#include "../math/Vec3.h"
#include "Collision.h"

class Scene;
class Collider;
class Rigidbody;
class Joint;
class btTransform;

class PhysicsWorld {
public:
    /// The process-wide world.
    static PhysicsWorld& Instance();
    /// False once the process is shutting the world down (components then skip it).
    static bool Alive();
    ~PhysicsWorld();

    /// One fixed step of dt scaled seconds: push transforms, step, write back, dispatch contacts.
    void Step(float dt);
    /// Drops every body (scene unload happens through component destruction; this is for tests).
    void Reset();
    /// Pushes pending bodies and moved transforms into Bullet without stepping (queries).
    void Sync();

    // Counters for tests and benchmarks.
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int awakeBodyCount() const;
    int contactPairCount() const { return static_cast<int>(touching_.size()); }

    // Component hooks (engine/physics only).
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb, bool dispatch);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c, bool dispatch);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    void ColliderKindChanged(Collider* c);
    void BodyKindChanged(Rigidbody* rb);
    void LayersChanged() { layersDirty_ = true; }
    const std::vector<Collider*>& colliders() const { return colliders_; }
    bool Raycast(Vec3 origin, Vec3 dir, float maxDistance, uint32_t layerMask, bool hitTriggers, struct RaycastHit& hit);

    struct Impl;

private:
    PhysicsWorld();
    struct Pair {
        uint64_t key;  // lower collider serial in the high half
        Collider* a;   // lower serial
        Collider* b;
        bool trigger;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    struct Event {
        Pair pair;
        bool enter;
        Vec3 velA, velB;
        int pointCount;
        ContactPoint points[4];  // normals from b toward a
    };

    void EnsureWorld();
    void Flush();
    void PollColliders();
    void PushTransforms(float dt);
    void WriteBack();
    void GatherContacts();
    void DispatchEvents();
    void Dispatch(const Event& e);
    void SendTrigger(Collider* self, Collider* other, bool enter);
    void SendCollision(Collider* self, Collider* other, const Event& e, bool selfIsA);
    void BuildBody(Rigidbody* rb);
    void PullFromBullet(Rigidbody* rb);
    void BuildStandalone(Collider* c);
    void PullStandalone(Collider* c);
    void FormJoint(Joint* j);
    void BreakJoint(Joint* j);
    void AttachCollider(Collider* c, Rigidbody* rb);
    void DetachCollider(Collider* c);
    Rigidbody* FindBodyFor(Collider* c, Rigidbody* skip) const;
    void DropPairs(Collider* c, bool dispatch);
    void ApplyBodySettings(Rigidbody* rb);
    void WakeAround(Collider* c);

    std::unique_ptr<Impl> impl_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Joint*> joints_;
    std::vector<Pair> touching_;
    std::vector<Pair> nextTouching_;
    std::vector<Event> events_;
    std::vector<Collision> scratch_;  // one per dispatch depth
    int dispatchDepth_ = 0;
    Vec3 appliedGravity_{0, -9.81f, 0};
    bool layersDirty_ = false;
    bool structureDirty_ = true;
    float lastDt_ = 1.0f / 60.0f;
    uint32_t layerMatrixSeen_ = 0;
};
