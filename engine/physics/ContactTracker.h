#pragma once
// Which pairs of colliders touch, step by step, and the messages that follow: after each Bullet
// step the tracker reads the manifolds, compares the touching pairs with the previous step's and
// sends exits, then enters, to both sides (OnTriggerEnter/Exit, OnCollisionEnter/Exit). Owned by
// the physics world. Pairs are kept in key order (collider creation order), so messages are
// deterministic.
#include <cstdint>
#include <memory>
#include <vector>

#include "Collision.h"
#include "ContactPoint.h"
#include "engine/math/Vec3.h"

class btCollisionDispatcher;
class btPersistentManifold;

namespace engine {
class Collider;

class ContactTracker {
public:
    struct Pair {
        uint64_t key;  // lower collider serial in the high half
        Collider* a;   // lower serial
        Collider* b;
        bool trigger;
        uint8_t heard;  // which sides got the enter message: 1 side a, 2 side b
    };

    ContactTracker();

    /// Reads this step's manifolds into exits and enters (bodies' pre-step velocities must be
    /// recorded by then).
    void Gather(btCollisionDispatcher& dispatcher);
    /// Sends the exits, then the enters, gathered by the last Gather.
    void Dispatch();
    /// Takes every pair of c out (c leaves the world) and returns those a side had heard of.
    std::vector<Pair> TakePairsOf(const Collider* c);
    /// Sends the exits of pairs taken out with TakePairsOf.
    void SendExits(const std::vector<Pair>& pairs);
    /// Calls f with every collider c touches now.
    template <class F>
    void ForEachPartner(const Collider* c, F&& f) const {
        for (const Pair& p : touching_) {
            Collider* o = p.a == c ? p.b : (p.b == c ? p.a : nullptr);
            if (o) f(o);
        }
    }
    int touchingPairCount() const { return static_cast<int>(touching_.size()); }
    void Clear();

private:
    struct Event {
        Pair pair;
        bool enter;
        Vec3 velA, velB;
        int pointCount;
        ContactPoint points[4];  // normals point from b toward a
    };
    // One manifold's say about one pair of colliders.
    struct Candidate {
        uint64_t key;
        Collider* a;
        Collider* b;
        float distance;  // the deepest point
        bool pushed;     // the solver acted on one of its points this step
        const btPersistentManifold* manifold;
        uint32_t order;
        bool operator<(const Candidate& o) const { return key != o.key ? key < o.key : order < o.order; }
    };

    void ReadManifolds(btCollisionDispatcher& dispatcher);
    void CompareWithLastStep();
    static Event ExitOf(const Pair& p);
    void SendSide(const Event& e, bool sideA);
    void SendTrigger(Collider* self, Collider* other, bool enter);
    void SendCollision(Collider* self, Collider* other, const Event& e, bool selfIsA);
    Pair* FindPair(uint64_t key);
    int CollectPoints(const Candidate& c, ContactPoint* out, int room) const;

    std::vector<Pair> touching_;  // sorted by key
    std::vector<Pair> nextTouching_;
    std::vector<Candidate> candidates_;
    std::vector<Event> events_;  // enters of the last step
    std::vector<Event> exits_;
    std::vector<std::unique_ptr<Collision>> scratch_;  // one per nesting depth of dispatch
    int dispatchDepth_ = 0;
};

}  // namespace engine
