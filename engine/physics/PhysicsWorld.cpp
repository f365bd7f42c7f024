#include "PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "BodyBuilder.h"
#include "BulletMath.h"
#include "Collider.h"
#include "Joint.h"
#include "JointFrames.h"
#include "KinematicMotionState.h"
#include "Physics.h"
#include "PhysicsInternal.h"
#include "Rigidbody.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Maths.h"

namespace engine {
using namespace physics_detail;

namespace {
bool gAlive = true;
// The world that installed the move listener (it is the only one), so that a move heard does
// not go through Instance() and its guard: transforms move hundreds of thousands of times a run.
PhysicsWorld* gListening = nullptr;
// Bullet's own error reduction for joints, at the game's full-speed step.
constexpr float kJointErp = 0.2f;
constexpr float kFullStep = 1.0f / 60.0f;
constexpr int kRebalanceLeaves = 32;
// Bullet's own bias factor of a joint's limits, at the game's full-speed step.
constexpr float kLimitBias = 0.3f;

struct PairInfo {
    Rigidbody* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    int layer = 0;
};

PairInfo InfoOf(const btCollisionObject* o) {
    PairInfo i;
    if (o->getUserIndex() == kBodyObject) {
        auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
        i.body = rb;
        i.dynamic = !rb->isKinematic();
        i.layer = rb->gameObject()->layer;
    } else if (o->getUserIndex() == kColliderObject) {
        auto* c = static_cast<Collider*>(o->getUserPointer());
        i.body = c->attachedRigidbody();
        i.trigger = c->isTrigger();
        i.dynamic = false;  // a standalone object never takes part in the solver as a body
        i.layer = c->gameObject()->layer;
    }
    return i;
}

bool LayersMeet(int a, int b) {
    if (a < 0 || a >= Physics::kLayerCount || b < 0 || b >= Physics::kLayerCount) return true;
    return !Physics::GetIgnoreLayerCollision(a, b);
}

// True while Bullet sweeps its fast bodies (continuous collision), see SweepingWorld.
bool gSweeping = false;

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        PairInfo a = InfoOf(o0), b = InfoOf(o1);
        if (!a.body && !b.body) return false;          // static against static never reports
        if (a.body && a.body == b.body) return false;  // parts of one body
        if (!LayersMeet(a.layer, b.layer)) return false;
        if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;  // nobody to push
        if (gSweeping && a.dynamic && b.dynamic) return false;
        return true;
    }
};

// Every object in the world but the static colliders standing alone, in the world's own order:
// a level holds hundreds of those, and Bullet's per-step loops over every object would visit
// each of them to do nothing (a static collider's box never changes and it is never woken)
// or to set what it already holds (no island, no solver body, a whole step's hit fraction).
// A static collider's flags are set before it enters the world and kept until it leaves.
class MovingObjects {
public:
    void Added(btCollisionObject* o) {
        if (o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT && o->isStaticObject()) return;
        list_.push_back(o);
        sorted_ = false;
    }
    void Removed(btCollisionObject* o) {
        auto it = std::find(list_.begin(), list_.end(), o);
        if (it == list_.end()) return;
        list_.erase(it);
        sorted_ = false;  // Bullet fills the gap with its last object
    }
    const std::vector<btCollisionObject*>& InWorldOrder() {
        if (!sorted_) {
            std::sort(list_.begin(), list_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
                return a->getWorldArrayIndex() < b->getWorldArrayIndex();
            });
            sorted_ = true;
        }
        return list_;
    }

private:
    std::vector<btCollisionObject*> list_;
    bool sorted_ = true;
};

// Bullet's island bookkeeping over the moving objects only. Bullet gives every static or
// kinematic object no island (-1) and no solver body (-2) each step and every object a hit
// fraction of 1; a static collider alone has held those since it was made (nothing sweeps it
// or puts it in the solver), so leaving it out changes nothing. The moving objects are
// visited in world order, so the islands are numbered as Bullet numbers them.
class MovingIslands : public btSimulationIslandManager {
public:
    explicit MovingIslands(MovingObjects& objects) : objects_(objects) {}
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* o : objects_.InWorldOrder()) {
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1.0f);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }
    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* o : objects_.InWorldOrder()) {
            if (!o->isStaticOrKinematicObject()) {
                o->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
                o->setCompanionId(-1);
                ++index;
            } else {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
            }
        }
    }

private:
    MovingObjects& objects_;
};

// A fast body sweeps only against what it could pass through in one step: what stands still
// or is moved by code. Two moving bodies (a ragdoll's limbs) travel together and meet by
// contact; a sweep of one against the other finds nothing the contacts do not, at the cost of
// a time-of-impact search per pair and step.
struct SweepingWorld : btDiscreteDynamicsWorld {
    SweepingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = &islands;
        m_ownsIslandManager = false;
    }
    void createPredictiveContacts(btScalar dt) override {
        gSweeping = true;
        btDiscreteDynamicsWorld::createPredictiveContacts(dt);
        gSweeping = false;
    }
    void integrateTransforms(btScalar dt) override {
        gSweeping = true;
        btDiscreteDynamicsWorld::integrateTransforms(dt);
        gSweeping = false;
    }
    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
        moving.Added(o);
    }
    void removeRigidBody(btRigidBody* b) override {
        btDiscreteDynamicsWorld::removeRigidBody(b);
        moving.Removed(b);
    }
    void removeCollisionObject(btCollisionObject* o) override {
        btDiscreteDynamicsWorld::removeCollisionObject(o);
        moving.Removed(o);
    }
    // Only awake objects get new boxes, and a static collider alone never wakes.
    void updateAabbs() override {
        if (getForceUpdateAllAabbs()) {
            btDiscreteDynamicsWorld::updateAabbs();
            return;
        }
        for (btCollisionObject* o : moving.InWorldOrder())
            if (o->isActive()) updateSingleAabb(o);
    }

    MovingObjects moving;
    MovingIslands islands{moving};
};

// The new box of an object code moved, given to Bullet before its step so that the pairs it
// makes are found in the order things were moved. A kinematic object is awake through the
// step, and the step's own box update finds the same box for it again; while that box still
// fits in the fattened one Bullet's tree keeps for it, the update before the step changes
// only Bullet's note of its last box and its place in the list of recent movers, and the
// step's update sets both again. Such an update is left to the step.
void MovedBox(btCollisionWorld& world, btDbvtBroadphase& broadphase, btCollisionObject* o, bool stepFollows) {
    if (!stepFollows || !o->isKinematicObject() || !o->isActive()) {
        world.updateSingleAabb(o);
        return;
    }
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= reach;
    hi += reach;
    auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    if (proxy->stage != btDbvtBroadphase::STAGECOUNT && proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi)))
        return;
    if ((hi - lo).length2() < btScalar(1e12))
        broadphase.setAabb(proxy, lo, hi, world.getDispatcher());
    else
        world.updateSingleAabb(o);  // Bullet takes an oversized box out of the simulation
}

struct AabbWaker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kBodyObject && !static_cast<Rigidbody*>(o->getUserPointer())->isKinematic())
            o->activate(true);
        return true;
    }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    uint32_t mask = Physics::kAllLayers;
    bool triggers = true;
    Collider* hit = nullptr;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
        if (!c || (!triggers && c->isTrigger())) return m_closestHitFraction;
        int layer = c->gameObject()->layer;
        if (layer >= 0 && layer < Physics::kLayerCount && !(mask & (1u << layer))) return m_closestHitFraction;
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Bullet pre-builds (and touches) pools of 4096 contact manifolds and pair algorithms, about
// 4 MB; the busiest shipped level holds under 600 manifolds at once. A pool that runs out falls
// back to the heap, so a bigger scene only allocates, it behaves the same.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SweepingWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    BodyBuilder builder{world, dispatcher};

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Sleeping and static objects keep their boxes; we refresh the few that code moves.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(Physics::gravity));
    }
};

PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld w;
    return w;
}

bool PhysicsWorld::Alive() { return gAlive; }

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
    Reset();
    gAlive = false;
    Transform::SetMoveListener(nullptr);
    gListening = nullptr;
}

void PhysicsWorld::HeardMove(Transform* t) {
    PhysicsWorld* w = gListening;
    if (!w) return;
    for (auto* c = static_cast<Collider*>(t->watcher()); c; c = c->world_.nextOnTransform) {
        if (c->world_.moved) continue;
        c->world_.moved = true;
        w->moved_.push_back(c);
    }
}

void PhysicsWorld::Unwatch(Collider* c) {
    Transform* t = c->world_.tr;
    if (t->watcher() == c) {
        t->SetWatcher(c->world_.nextOnTransform);
    } else {
        for (auto* o = static_cast<Collider*>(t->watcher()); o; o = o->world_.nextOnTransform)
            if (o->world_.nextOnTransform == c) {
                o->world_.nextOnTransform = c->world_.nextOnTransform;
                break;
            }
    }
    c->world_.nextOnTransform = nullptr;
}

void PhysicsWorld::EnsureWorld() {
    if (!impl_) {
        gListening = this;
        Transform::SetMoveListener(&PhysicsWorld::HeardMove);
        impl_ = std::make_unique<Impl>();
        appliedGravity_ = Physics::gravity;
    }
}

int PhysicsWorld::jointCount() const {
    int n = 0;
    for (Joint* j : joints_)
        if (j->isFormed()) ++n;
    return n;
}

int PhysicsWorld::staticTreeDepth() const {
    if (!impl_) return 0;
    const btDbvt& fixed = impl_->broadphase.m_sets[1];
    return fixed.m_root ? btDbvt::maxdepth(fixed.m_root) : 0;
}

int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    for (Rigidbody* rb : bodies_)
        if (rb->world_.inBullet && !rb->isKinematic() && rb->world_.body->isActive()) ++n;
    return n;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) {
    if (obj->getUserIndex() == kColliderObject) return static_cast<Collider*>(obj->getUserPointer());
    if (obj->getUserIndex() != kBodyObject) return nullptr;
    auto* rb = static_cast<Rigidbody*>(obj->getUserPointer());
    const btCollisionShape* shape = obj->getCollisionShape();
    if (rb->world_.compound && shape == rb->world_.compound.get()) {
        if (childIndex < 0 || childIndex >= rb->world_.compound->getNumChildShapes()) return nullptr;
        return static_cast<Collider*>(rb->world_.compound->getChildShape(childIndex)->getUserPointer());
    }
    return shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
}

// ---------------------------------------------------------------------------------------
// Registration.

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->world_.registered) return;
    EnsureWorld();
    rb->world_.registered = true;
    rb->world_.tr = rb->transform();
    rb->world_.shapeDirty = true;
    buildPending_ = true;
    bodies_.push_back(rb);
    // Colliders already in the world below this body now belong to it.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true)) {
        if (!c->world_.registered || c->world_.body == rb) continue;
        if (FindBodyFor(c) != rb) continue;
        DetachCollider(c);
        AttachCollider(c, rb);
    }
    jointsPending_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb, bool dispatch) {
    if (!rb->world_.registered) return;
    if (rb->world_.inBullet) PullFromBullet(rb);
    buildPending_ = true;
    rb->world_.registered = false;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
    std::vector<Collider*> left;
    left.swap(rb->world_.colliders);
    for (Collider* c : left) {
        c->world_.body = nullptr;
        c->world_.shapeDirty = true;
        if (c->world_.inBullet) {
            impl_->world.removeCollisionObject(c->world_.object.get());
            c->world_.inBullet = false;
        }
        // During an orderly disable the colliders carry on as static or join a body above.
        if (dispatch)
            if (Rigidbody* other = FindBodyFor(c)) AttachCollider(c, other);
    }
    jointsPending_ = true;
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->world_.registered) return;
    EnsureWorld();
    c->world_.registered = true;
    c->world_.tr = c->transform();
    c->world_.shapeDirty = true;
    buildPending_ = true;
    c->world_.seenFields = c->CurrentFields();
    c->world_.seenVersion = c->world_.stepVersion = c->transform()->version();
    Vec3 scale = c->transform()->lossyScale();
    c->KeepBuilt(c->MakeShape(scale), scale);
    c->world_.order = ++nextOrder_;
    // From here on a move of the transform (or of one above it) is heard, not looked for: the
    // transform reports when it turns from clean to dirty, so it is kept clean.
    c->world_.nextOnTransform = static_cast<Collider*>(c->world_.tr->watcher());
    c->world_.tr->SetWatcher(c);
    c->world_.tr->localToWorldMatrix();
    colliders_.push_back(c);
    layers_.push_back({&c->gameObject()->layer, c->gameObject()->layer});
    if (Rigidbody* rb = FindBodyFor(c)) AttachCollider(c, rb);
}

void PhysicsWorld::RemoveCollider(Collider* c, bool dispatch) {
    if (!c->world_.registered) return;
    // Take the collider out first, so handlers of its exits see the world without it.
    std::vector<ContactTracker::Pair> exits = contacts_.TakePairsOf(c);
    DetachCollider(c);
    if (c->world_.inBullet) {
        impl_->world.removeCollisionObject(c->world_.object.get());
        c->world_.inBullet = false;
    }
    c->world_.registered = false;
    Unwatch(c);
    if (c->world_.moved) {
        c->world_.moved = false;
        moved_.erase(std::remove(moved_.begin(), moved_.end(), c), moved_.end());
    }
    posing_.erase(std::remove(posing_.begin(), posing_.end(), c), posing_.end());
    if (c->world_.reshaped) {
        c->world_.reshaped = false;
        reshaped_.erase(std::remove(reshaped_.begin(), reshaped_.end(), c), reshaped_.end());
    }
    auto at = std::find(colliders_.begin(), colliders_.end(), c);
    layers_.erase(layers_.begin() + (at - colliders_.begin()));
    colliders_.erase(at);
    if (dispatch) contacts_.SendExits(exits);
}

void PhysicsWorld::ColliderFieldsChanged(Collider* c) {
    if (c->world_.reshaped) return;
    c->world_.reshaped = true;
    reshaped_.push_back(c);
}

void PhysicsWorld::ColliderKindChanged(Collider* c) {
    RemoveCollider(c, true);
    if (c->isActiveAndEnabled()) AddCollider(c);
}

void PhysicsWorld::BodyKindChanged(Rigidbody* rb) {
    if (rb->world_.built) impl_->builder.ApplySettings(*rb);
    // Re-entering the world lets Bullet re-check which pairs it should consider.
    rb->world_.readd = true;
    buildPending_ = true;
}

void PhysicsWorld::AddJoint(Joint* j) {
    if (j->registered_) return;
    EnsureWorld();
    j->registered_ = true;
    joints_.push_back(j);
    jointsPending_ = true;
}

void PhysicsWorld::RemoveJoint(Joint* j) {
    if (!j->registered_) return;
    BreakJoint(j);
    j->registered_ = false;
    joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
}

Rigidbody* PhysicsWorld::FindBodyFor(Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent()) {
        for (auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_.registered) return rb;
    }
    return nullptr;
}

void PhysicsWorld::AttachCollider(Collider* c, Rigidbody* rb) {
    c->world_.body = rb;
    auto pos = std::lower_bound(rb->world_.colliders.begin(), rb->world_.colliders.end(), c,
                                [](Collider* x, Collider* y) { return x->serial() < y->serial(); });
    rb->world_.colliders.insert(pos, c);
    rb->world_.shapeDirty = true;
    buildPending_ = true;
    if (c->world_.inBullet) {
        impl_->world.removeCollisionObject(c->world_.object.get());
        c->world_.inBullet = false;
    }
    c->world_.shapeDirty = true;
}

void PhysicsWorld::DetachCollider(Collider* c) {
    Rigidbody* rb = c->world_.body;
    if (!rb) return;
    rb->world_.colliders.erase(std::remove(rb->world_.colliders.begin(), rb->world_.colliders.end(), c),
                               rb->world_.colliders.end());
    // The body's shape points at this collider's shape: out of Bullet until it is rebuilt.
    if (!c->isTrigger() && rb->world_.inBullet) PullFromBullet(rb);
    rb->world_.shapeDirty = true;
    buildPending_ = true;
    c->world_.body = nullptr;
    c->world_.shapeDirty = true;
}

// ---------------------------------------------------------------------------------------
// Building Bullet objects.

void PhysicsWorld::PullFromBullet(Rigidbody* rb) {
    std::vector<Joint*> js = rb->world_.joints;
    for (Joint* j : js) BreakJoint(j);
    if (rb->world_.inBullet) impl_->world.removeRigidBody(rb->world_.body.get());
    rb->world_.inBullet = false;
    jointsPending_ = true;
}

void PhysicsWorld::BuildBody(Rigidbody* rb) {
    if (rb->world_.inBullet && !rb->world_.readd && impl_->builder.Resize(*rb)) return;
    // Taking a body out or putting one in changes Bullet's pairs: resizes so far settle first.
    impl_->builder.FinishResizes();
    if (rb->world_.inBullet) PullFromBullet(rb);
    impl_->builder.Build(*rb);
    jointsPending_ = true;
}

void PhysicsWorld::BuildStandalone(Collider* c) {
    impl_->builder.BuildStandalone(*c);
    WakeAround(c);
}

void PhysicsWorld::FormJoint(Joint* j) {
    if (j->constraint_ || !j->isActiveAndEnabled()) return;
    Rigidbody* own = j->gameObject()->GetComponent<Rigidbody>();
    if (!own || !own->world_.registered) {
        if (!j->warned_) {
            Log::Warning("Joint on " + j->name() + ": no Rigidbody on the same object, joint skipped");
            j->warned_ = true;
        }
        return;
    }
    Rigidbody* other = j->connectedBody.get();
    if (other == own) {
        if (!j->warned_) {
            Log::Warning("Joint on " + j->name() + ": connectedBody is its own body, joint skipped");
            j->warned_ = true;
        }
        return;
    }
    // A joint whose partner was destroyed stays broken rather than pinning to the world.
    if (j->framesKnown_ && !j->toWorld_ && !other) return;
    if (!own->world_.inBullet || (other && (!other->world_.registered || !other->world_.inBullet))) return;

    Transform* ot = own->transform();
    if (!j->framesKnown_) {
        j->ownPos_ = Vec3::Scale(j->anchor, ot->lossyScale());
        j->ownRot_ = j->FrameRotation();
        Quat wr = ot->rotation() * j->ownRot_;
        Vec3 wp = ot->position() + ot->rotation() * j->ownPos_;
        if (other) {
            Transform* bt = other->transform();
            Quat inv = Quat::Inverse(bt->rotation());
            j->otherPos_ = inv * (wp - bt->position());
            j->otherRot_ = (inv * wr).normalized();
        } else {
            j->otherPos_ = wp;
            j->otherRot_ = wr;
        }
        j->toWorld_ = other == nullptr;
        j->framesKnown_ = true;
    }
    JointFrames f;
    f.frameA = ToBt(j->ownPos_ - own->world_.com, j->ownRot_);
    f.frameB = other ? ToBt(j->otherPos_ - other->world_.com, j->otherRot_) : ToBt(j->otherPos_, j->otherRot_);
    j->constraint_ = j->Create(*own->world_.body, other ? other->world_.body.get() : nullptr, f);
    if (!j->constraint_) return;
    impl_->world.addConstraint(j->constraint_.get(), !j->enableCollision);
    j->own_ = own;
    j->other_ = other;
    own->world_.joints.push_back(j);
    if (other) other->world_.joints.push_back(j);
}

void PhysicsWorld::BreakJoint(Joint* j) {
    if (!j->constraint_) return;
    impl_->world.removeConstraint(j->constraint_.get());
    j->constraint_.reset();
    for (Rigidbody* rb : {j->own_, j->other_})
        if (rb)
            rb->world_.joints.erase(std::remove(rb->world_.joints.begin(), rb->world_.joints.end(), j),
                                    rb->world_.joints.end());
    j->own_ = j->other_ = nullptr;
    jointsPending_ = true;
}

void PhysicsWorld::WakeAround(Collider* c) {
    if (!c->world_.inBullet) return;
    contacts_.ForEachPartner(c, [](Collider* o) {
        if (o->world_.body && !o->world_.body->isKinematic()) o->world_.body->world_.body->activate(true);
    });
    btVector3 lo, hi;
    c->world_.object->getCollisionShape()->getAabb(c->world_.object->getWorldTransform(), lo, hi);
    AabbWaker waker;
    impl_->broadphase.aabbTest(lo, hi, waker);
}

// ---------------------------------------------------------------------------------------
// The step.

void PhysicsWorld::PollColliders() {
    // When no transform anywhere has changed since the last poll (a settled scene), every
    // collider's version is what it read then, and nothing needs posing.
    uint64_t latest = Transform::latestVersion();
    anyMoved_ = latest != polledAt_;
    polledAt_ = latest;
    // Only the colliders whose transforms were heard moving have a new version; the rest still
    // have the one read last time. Posing later visits them in the world's order.
    posing_.swap(moved_);
    moved_.clear();
    std::sort(posing_.begin(), posing_.end(),
              [](const Collider* a, const Collider* b) { return a->world_.order < b->world_.order; });
    // Reading the version is what makes a transform report its next move: it turns dirty (and
    // tells) again only once something was read of it. Its world matrix is left for whoever
    // needs it; a run that draws nothing mostly never does.
    for (Collider* c : posing_) {
        c->world_.moved = false;
        c->world_.stepVersion = c->world_.tr->version();
    }
    // Layers are looked at only after some object's layer changed anywhere; then every
    // collider's is compared, one read each through the list of where they live.
    uint64_t layerChanges = Layer::changes();
    bool layersMayDiffer = layerChanges != layerChangesSeen_;
    layerChangesSeen_ = layerChanges;
    for (size_t i = 0; layersMayDiffer && i < layers_.size(); ++i) {
        if (*layers_[i].at == layers_[i].seen) continue;
        layers_[i].seen = *layers_[i].at;
        Collider* c = colliders_[i];
        if (c->world_.body && !c->isTrigger())
            c->world_.body->world_.readd = true;
        else
            c->world_.readd = true;
        buildPending_ = true;
    }
    // A shape can only have changed where a field was set or the transform moved.
    for (Collider* c : reshaped_) {
        c->world_.reshaped = false;
        CheckShape(c);
    }
    reshaped_.clear();
    // Fields change only through setters, which put the collider on reshaped_, looked at just
    // above; so a collider heard moving whose version was looked at there, or that sits on a
    // body's own object at the version the world last read or wrote the body at, is as it was.
    for (Collider* c : posing_) {
        const uint64_t v = c->world_.stepVersion;
        if (v == c->world_.seenVersion) continue;
        const Rigidbody* rb = c->world_.body;
        if (rb && v == rb->world_.seenVersion && c->world_.tr == rb->world_.tr && !c->isTrigger()) {
            c->world_.seenVersion = v;
            continue;
        }
        CheckShape(c);
    }
}

void PhysicsWorld::CheckShape(Collider* c) {
    Collider::Fields f = c->CurrentFields();
    uint64_t v = c->world_.stepVersion;
    if (v == c->world_.seenVersion && f == c->world_.seenFields) return;
    // A solid collider on its body's own object that has not moved since the world last read or
    // wrote the body (the write-back of a simulated pose, mostly) is as it was: the pose is the
    // body's own, and a new scale or field would have come with a newer version.
    Rigidbody* rb = c->world_.body;
    const bool solid = rb && !c->isTrigger();
    const bool onBodyObject = solid && c->world_.tr == rb->world_.tr;
    if (onBodyObject && v == rb->world_.seenVersion && f == c->world_.seenFields) {
        c->world_.seenVersion = v;
        return;
    }
    c->world_.seenFields = f;
    c->world_.seenVersion = v;
    // Mostly the collider only rode along with its body: the fields and the scale its built
    // shape came from would make that shape again.
    Vec3 scale = c->world_.tr->lossyScale();
    Collider::Shape made;
    const bool remade = !c->BuiltFrom(f, scale);
    if (remade) {
        made = c->MakeShape(scale);
        if (!(made == c->world_.builtShape)) return MarkReshaped(c);
    }
    if (!solid) return;
    const Collider::Shape& s = remade ? made : c->world_.builtShape;
    Vec3 p;
    Quat r;
    if (onBodyObject) {
        // The pose the body's shape holds it at, mostly to the bit.
        p = s.center;
        r = Quat::identity();
        if (std::memcmp(&p, &c->world_.lastPos, sizeof(Vec3)) == 0 &&
            std::memcmp(&r, &c->world_.lastRot, sizeof(Quat)) == 0)
            return;
    } else {
        RelativePose(c, rb, s, p, r);
    }
    if (!NearPos(p, c->world_.lastPos) || !NearRotLoose(r, c->world_.lastRot)) MarkReshaped(c);
}

void PhysicsWorld::MarkReshaped(Collider* c) {
    c->world_.shapeDirty = true;
    buildPending_ = true;
    if (c->world_.body && !c->isTrigger()) c->world_.body->world_.shapeDirty = true;
}

void PhysicsWorld::Flush() {
    if (!buildPending_ && !layersDirty_ && !jointsPending_) return;
    if (layersDirty_) {
        layersDirty_ = false;
        for (Rigidbody* rb : bodies_) rb->world_.readd = true;
        for (Collider* c : colliders_)
            if (c->world_.inBullet) c->world_.readd = true;
    }
    buildPending_ = false;
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i]->world_.shapeDirty || bodies_[i]->world_.readd) BuildBody(bodies_[i]);
    impl_->builder.FinishResizes();
    // Triggers riding on bodies enter Bullet only here; one leaving keeps the flag until the
    // next build, which only costs a contact pass.
    ridingTriggers_ = false;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        bool standalone = !c->world_.body || c->isTrigger();
        if (standalone && (c->world_.shapeDirty || c->world_.readd || !c->world_.inBullet)) BuildStandalone(c);
        ridingTriggers_ = ridingTriggers_ || (c->world_.body && c->isTrigger() && c->world_.inBullet);
    }
    if (jointsPending_) {
        jointsPending_ = false;
        for (size_t i = 0; i < joints_.size(); ++i) FormJoint(joints_[i]);
    }
}

void PhysicsWorld::PushTransforms(float dt, bool stepFollows) {
    bool gravityChanged = Physics::gravity != appliedGravity_;
    appliedGravity_ = Physics::gravity;
    for (Rigidbody* rb : bodies_) {
        if (!rb->world_.inBullet) continue;
        btRigidBody* b = rb->world_.body.get();
        if (gravityChanged && rb->useGravity()) {
            b->setGravity(ToBt(Physics::gravity));
            if (!rb->isKinematic()) b->activate(true);
        }
        Transform* t = rb->world_.tr;
        bool moved = false;
        Vec3 p;
        Quat r;
        rb->world_.kinematicMoved = false;
        if (rb->world_.movePending) {
            rb->world_.movePending = false;
            p = rb->world_.movePos;
            r = rb->world_.moveRot;
            moved = true;
            rb->world_.kinematicMoved = rb->isKinematic();
        } else if (anyMoved_ && t->version() != rb->world_.seenVersion) {
            rb->world_.seenVersion = t->version();
            p = t->position();
            r = t->rotation();
            moved = !NearPos(p, rb->world_.lastPos) || !NearRotLoose(r, rb->world_.lastRot);
        }
        if (moved) {
            rb->world_.lastPos = p;
            rb->world_.lastRot = r;
            btTransform frame = BodyFrame(p, r, rb->world_.com, rb->world_.comAtOrigin);
            if (rb->isKinematic()) {
                // Bullet takes the velocity from the move, so what it touches gets pushed.
                static_cast<KinematicMotionState*>(rb->world_.motion.get())->target = frame;
                b->setWorldTransform(frame);
            } else {
                b->setWorldTransform(frame);
                b->setInterpolationWorldTransform(frame);
                b->activate(true);
            }
            MovedBox(impl_->world, impl_->broadphase, b, stepFollows);
        }
        if (!rb->isKinematic() && rb->world_.dampingDt != dt && dt > 0) {
            // Bullet damps by (1 - d)^dt; choose d so one step matches v / (1 + drag * dt). The
            // step length changes for every body at once (slow motion), and most share their
            // drags: the last two answers are kept.
            auto convert = [dt](float drag, DampingMemo& memo) {
                if (memo.dt != dt || memo.drag != drag)
                    memo = {dt, drag, drag > 0 ? 1.0f - Maths::Pow(1.0f / (1.0f + drag * dt), 1.0f / dt) : 0.0f};
                return memo.damping;
            };
            b->setDamping(convert(rb->drag(), linearDamping_), convert(rb->angularDrag(), angularDamping_));
            rb->world_.dampingDt = dt;
        }
        rb->world_.preStepVelocity = FromBt(b->getLinearVelocity());
        rb->world_.activeBeforeStep = b->isActive();
    }
    // Only colliders heard moving can have a new version (none when nothing moved at all).
    for (Collider* c : posing_) {
        if (!anyMoved_ || !c->world_.inBullet) continue;
        uint64_t v = c->world_.stepVersion;  // read by PollColliders just before
        if (v == c->world_.posedVersion) continue;
        c->world_.posedVersion = v;
        Vec3 p;
        Quat r;
        ColliderPose(c, c->world_.builtShape, p, r);
        if (NearPos(p, c->world_.lastPos) && NearRotLoose(r, c->world_.lastRot)) continue;
        c->world_.lastPos = p;
        c->world_.lastRot = r;
        btTransform tr = ToBt(p, r);
        c->world_.object->setWorldTransform(tr);
        c->world_.object->setInterpolationWorldTransform(tr);
        MovedBox(impl_->world, impl_->broadphase, c->world_.object.get(), stepFollows);
        if (!c->world_.body) WakeAround(c);
    }
    posing_.clear();
}

void PhysicsWorld::WriteBack() {
    // Kinematic bodies and the triggers riding on bodies never sleep.
    bool awake = ridingTriggers_;
    for (Rigidbody* rb : bodies_) {
        if (!rb->world_.inBullet) continue;
        Transform* t = rb->world_.tr;
        if (rb->isKinematic()) {
            awake = true;
            if (rb->world_.kinematicMoved) {
                t->SetPosition(rb->world_.lastPos);
                t->SetRotation(rb->world_.lastRot);
                rb->world_.seenVersion = t->version();
            }
            continue;
        }
        btRigidBody* b = rb->world_.body.get();
        bool active = b->isActive();
        awake = awake || active;
        if (!rb->world_.activeBeforeStep && !active) continue;
        const btTransform& frame = b->getWorldTransform();
        Quat r = FromBt(frame.getRotation());
        Vec3 p = ObjectPosition(FromBt(frame.getOrigin()), r, rb->world_.com, rb->world_.comAtOrigin);
        t->SetPosition(p);
        t->SetRotation(r);
        rb->world_.seenVersion = t->version();
        rb->world_.lastPos = p;
        rb->world_.lastRot = r;
    }
    anyAwake_ = awake;
}

void PhysicsWorld::Sync() {
    EnsureWorld();
    PollColliders();
    Flush();
    PushTransforms(lastDt_, false);
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    EnsureWorld();
    lastDt_ = dt;
    PollColliders();
    Flush();
    // For a step within its epsilon of zero Bullet does nothing, nor updates a box after ours.
    PushTransforms(dt, !btFuzzyZero(dt));
    // Bullet pulls a joint's error (and a deep contact's) back at erp / dt per second. Slow
    // motion shrinks the step, and at that rate an error left by the full-speed steps would
    // come back as a kick many times too hard: the correction is kept per second of game time.
    const float share = std::min(1.0f, dt / kFullStep);
    impl_->world.getSolverInfo().m_erp = kJointErp * share;
    ScaleJointLimits(share);
    // One Bullet step of exactly dt: the runtime already does the fixed stepping.
    if (timeBullet_) {
        const auto t0 = std::chrono::steady_clock::now();
        impl_->world.stepSimulation(dt, 0, dt);
        bulletSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    } else {
        impl_->world.stepSimulation(dt, 0, dt);
    }
    BalanceStaticTree();
    WriteBack();
    // With every object asleep no contact can have begun or ended: the pairs stand as they are.
    if (!anyAwake_) return;
    contacts_.Gather(impl_->dispatcher);
    contacts_.Dispatch();
}

void PhysicsWorld::ScaleJointLimits(float share) {
    // The joints' limits pull back at their own bias factor per step, so they too are kept
    // per second of game time. Set only when the share changes, or a new joint came.
    const int n = impl_->world.getNumConstraints();
    if (share == limitShare_ && n == limitJoints_) return;
    limitShare_ = share;
    limitJoints_ = n;
    const float bias = kLimitBias * share;
    for (int i = 0; i < n; ++i) {
        btTypedConstraint* c = impl_->world.getConstraint(i);
        if (c->getConstraintType() == CONETWIST_CONSTRAINT_TYPE) {
            auto* cone = static_cast<btConeTwistConstraint*>(c);
            cone->setLimit(cone->getSwingSpan1(), cone->getSwingSpan2(), cone->getTwistSpan(), cone->getLimitSoftness(),
                           bias, cone->getRelaxationFactor());
        } else if (c->getConstraintType() == HINGE_CONSTRAINT_TYPE) {
            auto* hinge = static_cast<btHingeConstraint*>(c);
            hinge->setLimit(hinge->getLowerLimit(), hinge->getUpperLimit(), hinge->getLimitSoftness(), bias,
                            hinge->getLimitRelaxationFactor());
        }
    }
}

void PhysicsWorld::BalanceStaticTree() {
    // Bullet files each object that has come to rest into its static tree one by one, in the
    // order they settled: a level's objects settle in track order, and the tree grows into a
    // long one-sided chain (a depth of 145 for 988 objects) that every moving body's box
    // update walks. Rebuilt top-down whenever its leaves have changed by kRebalanceLeaves or
    // more, it stays about log2 of its size deep.
    btDbvt& fixed = impl_->broadphase.m_sets[1];
    if (std::abs(fixed.m_leaves - balancedLeaves_) < kRebalanceLeaves) return;
    fixed.optimizeTopDown();
    balancedLeaves_ = fixed.m_leaves;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 dir, float maxDistance, uint32_t layerMask, bool hitTriggers,
                           RaycastHit& hit) {
    Vec3 d = dir.normalized();
    if (!origin.IsFinite() || d.sqrMagnitude() < 0.5f || !(maxDistance > 0.0f)) return false;
    Sync();
    float len = std::min(maxDistance, 1.0e5f);
    btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
    RayCallback cb(from, to);
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hit) return false;
    hit.collider = cb.hit;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).normalized();
    hit.distance = cb.m_closestHitFraction * len;
    hit.rigidbody = cb.hit->attachedRigidbody();
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : cb.hit->transform();
    return true;
}

void PhysicsWorld::Reset() {
    if (impl_) {
        for (Joint* j : joints_) {
            BreakJoint(j);
            j->registered_ = false;
        }
        for (Rigidbody* rb : bodies_) {
            if (rb->world_.inBullet) impl_->world.removeRigidBody(rb->world_.body.get());
            rb->world_.inBullet = false;
            rb->world_.registered = false;
            rb->world_.colliders.clear();
            rb->world_.joints.clear();
        }
        for (Collider* c : colliders_) {
            Unwatch(c);
            c->world_.moved = c->world_.reshaped = false;
            if (c->world_.inBullet) impl_->world.removeCollisionObject(c->world_.object.get());
            c->world_.inBullet = false;
            c->world_.registered = false;
            c->world_.body = nullptr;
        }
    }
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    layers_.clear();
    moved_.clear();
    posing_.clear();
    contacts_.Clear();
    impl_.reset();
    Physics::state = {};
    layersDirty_ = false;
    jointsPending_ = false;
    buildPending_ = false;
    lastDt_ = 1.0f / 60.0f;
    polledAt_ = 0;
    anyMoved_ = anyAwake_ = ridingTriggers_ = true;
    balancedLeaves_ = 0;
    limitShare_ = 1.0f;
    limitJoints_ = 0;
}

}  // namespace engine