/*
 * Turns Bullet's contact manifolds into one enter and one exit message per pair and side. Gather
 * boils the manifolds down to candidates sorted by pair key, then merges them with touching_, the
 * pairs of the previous step, to fill events_ and exits_. Dispatch delivers those lists
 * afterwards. Handlers run in the middle of it and may remove colliders, which shrinks touching_,
 * so each enter is checked against touching_ just before it is sent. The heard bits kept there
 * decide which sides are owed an exit later.
 */
#include "ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "BulletMath.h"
#include "Collider.h"
#include "PhysicsInternal.h"
#include "PhysicsWorld.h"
#include "Rigidbody.h"
#include "engine/core/GameObject.h"

namespace engine {
using namespace physics_detail;

namespace {
// A pair starts touching when the surfaces overlap at all or the solver pushed them apart in
// this step (a fast body is stopped while its surface is still short of the other), and keeps
// touching until they are a centimetre apart: resting contacts hover around zero and must not
// flicker.
constexpr float kEnterDistance = 0.0f;
constexpr float kStayDistance = 0.01f;

bool Pushed(const btManifoldPoint& pt) { return pt.getAppliedImpulse() > 0.0f; }
// A point that says something about its pair: near enough, or acting in the solver.
bool Speaks(const btManifoldPoint& pt) { return pt.getDistance() < kStayDistance || Pushed(pt); }

// Ordering the serials gives the same key whichever way round the colliders come: serials 7 and 3
// both ways give 3 in the high half and 7 in the low half.
uint64_t PairKey(const Collider* a, const Collider* b) {
    return (uint64_t(std::min(a->serial(), b->serial())) << 32) | std::max(a->serial(), b->serial());
}

}  // namespace

ContactTracker::ContactTracker() {
    touching_.reserve(256);
    exits_.reserve(128);
    nextTouching_.reserve(256);
    candidates_.reserve(1024);
    events_.reserve(128);
}

// The binary search needs touching_ sorted by key. The pointer holds only until touching_ next
// changes, so don't keep it across a message.
ContactTracker::Pair* ContactTracker::FindPair(uint64_t key) {
    auto it =
        std::lower_bound(touching_.begin(), touching_.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != touching_.end() && it->key == key ? &*it : nullptr;
}

namespace {
// The Bullet object a collider's contacts come from.
const btCollisionObject* ObjectOf(const Collider* c, const btCollisionObject* bodyObject,
                                  const btCollisionObject* own) {
    // A trigger has its own Bullet object even when it belongs to a body; only solid colliders are
    // represented by the body's object.
    return bodyObject && !c->isTrigger() ? bodyObject : own;
}
// Only for such a body can the points of one manifold belong to different colliders, so its
// callers then look up the collider point by point.
bool IsCompoundBody(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyObject && o->getCollisionShape() &&
           o->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
}
}  // namespace

// Writes at most room points of c's pair to out, with normals turned to point from c.b toward c.a,
// and returns how many it wrote.
int ContactTracker::CollectPoints(const Candidate& c, ContactPoint* out, int room) const {
    const btPersistentManifold* m = c.manifold;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    bool perPoint = IsCompoundBody(o0) || IsCompoundBody(o1);
    int n = 0;
    for (int k = 0; k < m->getNumContacts() && n < room; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        if (!Speaks(pt)) continue;
        Collider* c0 = perPoint ? PhysicsWorld::ColliderOf(o0, pt.m_index0) : nullptr;
        Collider* c1 = perPoint ? PhysicsWorld::ColliderOf(o1, pt.m_index1) : nullptr;
        bool swap;
        if (perPoint) {
            // The manifold of a compound body mixes points of several pairs; those of other pairs
            // are passed over.
            if (!c0 || !c1 || PairKey(c0, c1) != c.key) continue;
            swap = c0 != c.a;
        } else {
            swap = PhysicsWorld::ColliderOf(o0, -1) != c.a;
        }
        // Bullet's normal points from body 1 toward body 0.
        Vec3 nrm = FromBt(pt.m_normalWorldOnB);
        // The reported point lies midway between the two surfaces. When body 0 is c.b, Bullet's
        // normal points from a toward b and has to be flipped.
        out[n++] = ContactPoint{FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), swap ? -nrm : nrm,
                                pt.getDistance(), c.a, c.b};
    }
    return n;
}

// Makes one candidate per run of consecutive points of the same pair. Points that alternate
// between pairs X, Y, X give three candidates; the sort puts both of X side by side and
// CompareWithLastStep merges them.
void ContactTracker::ReadManifolds(btCollisionDispatcher& d) {
    candidates_.clear();
    int n = d.getNumManifolds();
    uint32_t order = 0;
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Nothing between two resting objects can have changed; their pairs carry over below.
        if (!o0->isActive() && !o1->isActive()) continue;
        bool perPoint = IsCompoundBody(o0) || IsCompoundBody(o1);
        Candidate cur{0, nullptr, nullptr, 0, false, m, 0};
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (!Speaks(pt)) continue;
            // Without a compound body the whole manifold is about one pair, so once the first
            // point has named the colliders the others only update distance and pushed.
            if (!perPoint && cur.a) {
                cur.distance = std::min(cur.distance, pt.getDistance());
                cur.pushed = cur.pushed || Pushed(pt);
                continue;
            }
            Collider* c0 = PhysicsWorld::ColliderOf(o0, pt.m_index0);
            Collider* c1 = PhysicsWorld::ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->world_.registered || !c1->world_.registered) continue;
            uint64_t key = PairKey(c0, c1);
            if (cur.a && key == cur.key) {
                cur.distance = std::min(cur.distance, pt.getDistance());
                cur.pushed = cur.pushed || Pushed(pt);
                continue;
            }
            // The key has changed, so the run collected so far is complete.
            if (cur.a) candidates_.push_back(cur);
            bool swap = c1->serial() < c0->serial();
            // order breaks ties between equal keys, which keeps the result of the unstable
            // std::sort the same from run to run.
            cur = Candidate{key, swap ? c1 : c0, swap ? c0 : c1, pt.getDistance(), Pushed(pt), m, order++};
        }
        if (cur.a) candidates_.push_back(cur);
    }
    std::sort(candidates_.begin(), candidates_.end());
}

// Candidates hold raw manifold pointers that CompareWithLastStep reads again for the contact
// points, so both calls must run before Bullet changes its manifolds.
void ContactTracker::Gather(btCollisionDispatcher& dispatcher) {
    ReadManifolds(dispatcher);
    CompareWithLastStep();
}

// One walk over this step's candidates and last step's pairs, both in key order: new pairs
// become enters, pairs no manifold speaks for any more become exits.
void ContactTracker::CompareWithLastStep() {
    nextTouching_.clear();
    events_.clear();
    exits_.clear();
    // A collider without a Bullet object does not count as resting, so its pair ends rather than
    // carries over.
    auto resting = [](const Collider* c) {
        const btCollisionObject* o =
            ObjectOf(c, c->world_.body ? c->world_.body->world_.body.get() : nullptr, c->world_.object.get());
        return o && !o->isActive();
    };
    // Stands for the key of a list that has run out: it is larger than real keys, so the rest of
    // the other list is still worked through.
    constexpr uint64_t kNone = ~uint64_t(0);
    size_t ci = 0, oi = 0;
    while (ci < candidates_.size() || oi < touching_.size()) {
        uint64_t ck = ci < candidates_.size() ? candidates_[ci].key : kNone;
        uint64_t ok = oi < touching_.size() ? touching_[oi].key : kNone;
        if (ck <= ok) {
            // cj moves just past the last candidate with this key, so several manifolds about one
            // pair are judged together.
            size_t cj = ci;
            float minDist = candidates_[ci].distance;
            bool pushed = false;
            for (; cj < candidates_.size() && candidates_[cj].key == ck; ++cj) {
                minDist = std::min(minDist, candidates_[cj].distance);
                pushed = pushed || candidates_[cj].pushed;
            }
            const Pair* was = ok == ck ? &touching_[oi] : nullptr;
            const Candidate& c = candidates_[ci];
            // At a distance of 0.005 a pair that touched last step goes on touching, but a new one
            // begins only if the solver pushed it.
            if (pushed || minDist < (was ? kStayDistance : kEnterDistance)) {
                // The heard bits move along with a continuing pair; a new pair starts at 0 until
                // Dispatch delivers its enter.
                Pair p{ck, c.a, c.b, c.a->isTrigger() || c.b->isTrigger(), static_cast<uint8_t>(was ? was->heard : 0)};
                nextTouching_.push_back(p);
                if (!was) {
                    Event e{p, true, {}, {}, 0, {}};
                    e.velA = c.a->world_.body ? c.a->world_.body->world_.preStepVelocity : Vec3{};
                    e.velB = c.b->world_.body ? c.b->world_.body->world_.preStepVelocity : Vec3{};
                    // Fills the four slots from the run's manifolds in order and stops once they
                    // are full.
                    for (size_t k = ci; k < cj && e.pointCount < 4; ++k)
                        e.pointCount += CollectPoints(candidates_[k], e.points + e.pointCount, 4 - e.pointCount);
                    events_.push_back(e);
                }
            } else if (was && was->heard) {
                exits_.push_back(ExitOf(*was));
            }
            ci = cj;
            if (was) ++oi;
        } else {
            // No manifold spoke for it: between two resting objects it stands, otherwise it ended.
            const Pair& p = touching_[oi++];
            if (resting(p.a) && resting(p.b))
                nextTouching_.push_back(p);
            else if (p.heard)
                exits_.push_back(ExitOf(p));
        }
    }
    // Pairs were added in ascending key order, so touching_ stays sorted for FindPair. The swap
    // also happens before any message goes out, so handlers see this step's pairs.
    touching_.swap(nextTouching_);
}

// Velocities are read at the time of the call, and both colliders are dereferenced, so they must
// still exist.
ContactTracker::Event ContactTracker::ExitOf(const Pair& p) {
    Event e{p, false, {}, {}, 0, {}};
    e.velA = p.a->world_.body ? p.a->world_.body->velocity() : Vec3{};
    e.velB = p.b->world_.body ? p.b->world_.body->velocity() : Vec3{};
    return e;
}

// c can be on either side of a pair, so the whole list is walked; erasing keeps the key order.
// Pairs that neither side heard of vanish without a message.
std::vector<ContactTracker::Pair> ContactTracker::TakePairsOf(const Collider* c) {
    std::vector<Pair> heard;
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->a == c || it->b == c) {
            if (it->heard) heard.push_back(*it);
            it = touching_.erase(it);
        } else {
            ++it;
        }
    }
    return heard;
}

// These pairs have already left touching_, so a handler that removes the other collider can't
// cause the same exit a second time.
void ContactTracker::SendExits(const std::vector<Pair>& pairs) {
    for (const Pair& p : pairs) {
        Event e = ExitOf(p);
        SendSide(e, true);
        SendSide(e, false);
    }
}

// Forgets all pairs without sending exits.
void ContactTracker::Clear() {
    touching_.clear();
    nextTouching_.clear();
    events_.clear();
    exits_.clear();
}

void ContactTracker::SendSide(const Event& e, bool sideA) {
    // Exits go only to a side that heard the enter.
    if (!e.enter && !(e.pair.heard & (sideA ? 1 : 2))) return;
    Collider* self = sideA ? e.pair.a : e.pair.b;
    Collider* other = sideA ? e.pair.b : e.pair.a;
    if (e.pair.trigger)
        SendTrigger(self, other, e.enter);
    else
        SendCollision(self, other, e, sideA);
}

void ContactTracker::Dispatch() {
    // Exits first: what left and what arrived in one step reads as leaving, then arriving.
    for (size_t i = 0; i < exits_.size(); ++i) {
        // The event is copied and the size read again each turn, so the loop doesn't depend on the
        // list staying unchanged while handlers run.
        const Event e = exits_[i];
        SendSide(e, true);
        SendSide(e, false);
    }
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        // Each side hears its enter only while the pair still stands: a handler of an earlier
        // message may have taken a collider out of the world (and then sent the exits due).
        for (bool sideA : {true, false}) {
            Pair* p = FindPair(e.pair.key);
            if (!p || p->a != e.pair.a || p->b != e.pair.b) break;
            // Set before sending: if this very handler takes the collider out of the world,
            // TakePairsOf must already see that the side heard the enter, or its exit would be
            // lost.
            p->heard |= sideA ? 1 : 2;
            SendSide(e, sideA);
        }
    }
}

namespace {
template <class F>
void SendToObject(GameObject* go, F&& f) {
    // Index loop: a handler may add components.
    for (size_t i = 1; i < go->components().size(); ++i) f(*go->components()[i]);
}
}  // namespace

void ContactTracker::SendTrigger(Collider* self, Collider* other, bool enter) {
    auto send = [&](Component& comp) {
        if (enter)
            comp.OnTriggerEnter(*other);
        else
            comp.OnTriggerExit(*other);
    };
    GameObject* go = self->gameObject();
    Rigidbody* rb = self->world_.body;
    SendToObject(go, send);
    // When the body sits on the collider's own object, that object has already heard the message,
    // and sending again would double it.
    if (rb && rb->gameObject() != go) SendToObject(rb->gameObject(), send);
}

void ContactTracker::SendCollision(Collider* self, Collider* other, const Event& e, bool selfIsA) {
    // A handler can remove a collider and so send exits from inside this call. Each nesting depth
    // has its own Collision, so the inner message doesn't overwrite the one the outer handlers are
    // still reading. The unique_ptr keeps col valid when scratch_ grows.
    if (static_cast<int>(scratch_.size()) <= dispatchDepth_) {
        scratch_.push_back(std::make_unique<Collision>());
        scratch_.back()->contacts.reserve(4);
    }
    Collision& col = *scratch_[static_cast<size_t>(dispatchDepth_)];
    col.collider = other;
    col.gameObject = other->gameObject();
    col.rigidbody = other->world_.body;
    col.transform = other->world_.body ? other->world_.body->transform() : other->transform();
    Vec3 selfVel = selfIsA ? e.velA : e.velB;
    Vec3 otherVel = selfIsA ? e.velB : e.velA;
    // A body falling at (0, -5, 0) onto a static collider hears (0, 5, 0), since a side without a
    // body counts as standing still.
    col.relativeVelocity = otherVel - selfVel;
    col.contacts.clear();
    for (int i = 0; i < e.pointCount; ++i) {
        ContactPoint cp = e.points[i];
        if (!selfIsA) {
            // Stored points are seen from side a; for side b the normal and the two colliders
            // trade places.
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
        }
        col.contacts.push_back(cp);
    }
    ++dispatchDepth_;
    auto send = [&](Component& comp) {
        if (e.enter)
            comp.OnCollisionEnter(col);
        else
            comp.OnCollisionExit(col);
    };
    GameObject* go = self->gameObject();
    Rigidbody* rb = self->world_.body;
    SendToObject(go, send);
    if (rb && rb->gameObject() != go) SendToObject(rb->gameObject(), send);
    --dispatchDepth_;
}

}  // namespace engine
