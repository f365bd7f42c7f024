#include "PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "../core/GameObject.h"
#include "../core/Log.h"
#include "BulletMath.h"
#include "Collider.h"
#include "Joint.h"
#include "JointFrames.h"
#include "KinematicMotionState.h"
#include "Physics.h"
#include "Rigidbody.h"

namespace engine {

namespace {
// Bullet user indices telling our two kinds of collision object apart.
constexpr int kBodyObject = 1;
constexpr int kColliderObject = 2;

// A pair starts touching when the surfaces overlap at all or the solver pushed them apart in
// this step (a fast body is stopped while its surface is still short of the other), and keeps
// touching until they are a centimetre apart: resting contacts hover around zero and must not
// flicker.
constexpr float kEnterDistance = 0.0f;
constexpr float kStayDistance = 0.01f;

bool Pushed(const btManifoldPoint& pt) { return pt.getAppliedImpulse() > 0.0f; }
// A point that says something about its pair: near enough, or acting in the solver.
bool Speaks(const btManifoldPoint& pt) { return pt.getDistance() < kStayDistance || Pushed(pt); }

bool gAlive = true;

bool NearPos(Vec3 a, Vec3 b) {
    float tol = 1e-5f * std::max({1.0f, std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)});
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}
// Component-wise, either sign: float noise from the transform round trip is about 1e-7,
// a deliberate turn is far more than 1e-5.
bool NearQuat(Quat a, Quat b, float tol) {
    bool same = std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol &&
                std::fabs(a.w - b.w) <= tol;
    bool flipped = std::fabs(a.x + b.x) <= tol && std::fabs(a.y + b.y) <= tol && std::fabs(a.z + b.z) <= tol &&
                   std::fabs(a.w + b.w) <= tol;
    return same || flipped;
}
bool NearRot(Quat a, Quat b) { return NearQuat(a, b, 1e-6f); }
bool NearRotLoose(Quat a, Quat b) { return NearQuat(a, b, 1e-5f); }

float Volume(const Collider::Shape& s) {
    constexpr float pi = 3.14159265f;
    switch (s.kind) {
        case Collider::Shape::Kind::Box:
            return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case Collider::Shape::Kind::Sphere:
            return 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
        case Collider::Shape::Kind::Capsule:
            return pi * s.radius * s.radius * (2.0f * s.halfHeight) + 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
    }
    return 0.0f;
}

float BoxMargin(Vec3 h) { return std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})); }

// Bullet shapes keep a margin; boxes keep it inside their faces, so small chunks need a
// smaller one to stay boxes.
std::unique_ptr<btCollisionShape> MakeBulletShape(const Collider::Shape& s) {
    std::unique_ptr<btCollisionShape> out;
    switch (s.kind) {
        case Collider::Shape::Kind::Box: {
            Vec3 h{std::max(s.halfExtents.x, 1e-4f), std::max(s.halfExtents.y, 1e-4f),
                   std::max(s.halfExtents.z, 1e-4f)};
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            box->setMargin(BoxMargin(h));
            out = std::move(box);
            break;
        }
        case Collider::Shape::Kind::Sphere:
            out = std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
            break;
        case Collider::Shape::Kind::Capsule: {
            float r = std::max(s.radius, 1e-4f);
            float h = std::max(s.halfHeight, 0.0f) * 2.0f;
            if (s.axis == 0)
                out = std::make_unique<btCapsuleShapeX>(r, h);
            else if (s.axis == 2)
                out = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                out = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
    }
    return out;
}

// Resizes a box or sphere in place (a shrinking chunk keeps its Bullet object and pairs).
// False when the shape must be made anew.
bool ResizeInPlace(btCollisionShape* shape, const Collider::Shape& from, const Collider::Shape& to) {
    if (!shape || from.kind != to.kind) return false;
    if (to.kind == Collider::Shape::Kind::Box && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        Vec3 h{std::max(to.halfExtents.x, 1e-4f), std::max(to.halfExtents.y, 1e-4f), std::max(to.halfExtents.z, 1e-4f)};
        auto* box = static_cast<btBoxShape*>(shape);
        float m = BoxMargin(h);
        box->setMargin(m);
        box->setImplicitShapeDimensions(ToBt(h) - btVector3(m, m, m));
        return true;
    }
    if (to.kind == Collider::Shape::Kind::Sphere && shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        static_cast<btSphereShape*>(shape)->setUnscaledRadius(std::max(to.radius, 1e-4f));
        return true;
    }
    return false;
}

uint64_t PairKey(const Collider* a, const Collider* b) {
    return (uint64_t(std::min(a->serial(), b->serial())) << 32) | std::max(a->serial(), b->serial());
}

// Which pairs Bullet should consider at all.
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

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        PairInfo a = InfoOf(o0), b = InfoOf(o1);
        if (!a.body && !b.body) return false;          // static against static never reports
        if (a.body && a.body == b.body) return false;  // parts of one body
        if (!LayersMeet(a.layer, b.layer)) return false;
        if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;  // nobody to push
        return true;
    }
};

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

// Pose of a collider's shape: its transform plus the scaled centre offset.
void ColliderPose(const Collider* c, const Collider::Shape& s, Vec3& p, Quat& r) {
    Transform* t = c->transform();
    r = t->rotation();
    p = t->position() + r * s.center;
}

// Pose of a collider relative to its body's object frame (unscaled), centre included.
void RelativePose(const Collider* c, const Rigidbody* rb, const Collider::Shape& s, Vec3& p, Quat& r) {
    if (c->gameObject() == rb->gameObject()) {
        p = s.center;
        r = Quat::identity();
        return;
    }
    Transform* bt = rb->transform();
    Quat inv = Quat::Inverse(bt->rotation());
    Transform* ct = c->transform();
    r = (inv * ct->rotation()).normalized();
    p = inv * (ct->position() + ct->rotation() * s.center - bt->position());
}

btTransform BodyFrame(Vec3 objPos, Quat objRot, Vec3 com) {
    return btTransform(ToBt(objRot), ToBt(objPos + objRot * com));
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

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

PhysicsWorld::PhysicsWorld() {
    touching_.reserve(256);
    exits_.reserve(128);
    nextTouching_.reserve(256);
    candidates_.reserve(1024);
    events_.reserve(128);
}

PhysicsWorld::~PhysicsWorld() {
    Reset();
    gAlive = false;
}

void PhysicsWorld::EnsureWorld() {
    if (!impl_) {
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

int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    for (Rigidbody* rb : bodies_)
        if (rb->inBullet_ && !rb->isKinematic() && rb->body_->isActive()) ++n;
    return n;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) {
    if (obj->getUserIndex() == kColliderObject) return static_cast<Collider*>(obj->getUserPointer());
    if (obj->getUserIndex() != kBodyObject) return nullptr;
    auto* rb = static_cast<Rigidbody*>(obj->getUserPointer());
    const btCollisionShape* shape = obj->getCollisionShape();
    if (rb->compound_ && shape == rb->compound_.get()) {
        if (childIndex < 0 || childIndex >= rb->compound_->getNumChildShapes()) return nullptr;
        return static_cast<Collider*>(rb->compound_->getChildShape(childIndex)->getUserPointer());
    }
    return shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
}

// ---------------------------------------------------------------------------------------
// Registration.

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->registered_) return;
    EnsureWorld();
    rb->registered_ = true;
    rb->tr_ = rb->transform();
    rb->shapeDirty_ = true;
    buildPending_ = true;
    bodies_.push_back(rb);
    // Colliders already in the world below this body now belong to it.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true)) {
        if (!c->registered_ || c->body_ == rb) continue;
        if (FindBodyFor(c) != rb) continue;
        DetachCollider(c);
        AttachCollider(c, rb);
    }
    jointsPending_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb, bool dispatch) {
    if (!rb->registered_) return;
    if (rb->inBullet_) PullFromBullet(rb);
    buildPending_ = true;
    rb->registered_ = false;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
    std::vector<Collider*> left;
    left.swap(rb->colliders_);
    for (Collider* c : left) {
        c->body_ = nullptr;
        c->shapeDirty_ = true;
        if (c->inBullet_) {
            impl_->world.removeCollisionObject(c->object_.get());
            c->inBullet_ = false;
        }
        // During an orderly disable the colliders carry on as static or join a body above.
        if (dispatch)
            if (Rigidbody* other = FindBodyFor(c)) AttachCollider(c, other);
    }
    jointsPending_ = true;
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->registered_) return;
    EnsureWorld();
    c->registered_ = true;
    c->tr_ = c->transform();
    c->shapeDirty_ = true;
    buildPending_ = true;
    c->seenLayer_ = c->gameObject()->layer;
    c->seenFields_ = c->CurrentFields();
    c->seenVersion_ = c->transform()->version();
    c->builtShape_ = c->MakeShape(c->transform()->lossyScale());
    colliders_.push_back(c);
    if (Rigidbody* rb = FindBodyFor(c)) AttachCollider(c, rb);
}

void PhysicsWorld::RemoveCollider(Collider* c, bool dispatch) {
    if (!c->registered_) return;
    // Take the collider out first, so handlers of its exits see the world without it.
    dropped_.clear();
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->a == c || it->b == c) {
            if (it->heard) dropped_.push_back(*it);
            it = touching_.erase(it);
        } else {
            ++it;
        }
    }
    DetachCollider(c);
    if (c->inBullet_) {
        impl_->world.removeCollisionObject(c->object_.get());
        c->inBullet_ = false;
    }
    c->registered_ = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    if (!dispatch) return;
    std::vector<Pair> exits;
    exits.swap(dropped_);
    for (const Pair& p : exits) {
        Event e{p, false, {}, {}, 0, {}};
        e.velA = p.a->body_ ? p.a->body_->velocity() : Vec3{};
        e.velB = p.b->body_ ? p.b->body_->velocity() : Vec3{};
        SendSide(e, true);
        SendSide(e, false);
    }
}

void PhysicsWorld::ColliderKindChanged(Collider* c) {
    RemoveCollider(c, true);
    if (c->isActiveAndEnabled()) AddCollider(c);
}

void PhysicsWorld::BodyKindChanged(Rigidbody* rb) {
    if (rb->built_) ApplyBodySettings(rb);
    // Re-entering the world lets Bullet re-check which pairs it should consider.
    rb->readd_ = true;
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
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->registered_) return rb;
    }
    return nullptr;
}

void PhysicsWorld::AttachCollider(Collider* c, Rigidbody* rb) {
    c->body_ = rb;
    auto pos = std::lower_bound(rb->colliders_.begin(), rb->colliders_.end(), c,
                                [](Collider* x, Collider* y) { return x->serial() < y->serial(); });
    rb->colliders_.insert(pos, c);
    rb->shapeDirty_ = true;
    buildPending_ = true;
    if (c->inBullet_) {
        impl_->world.removeCollisionObject(c->object_.get());
        c->inBullet_ = false;
    }
    c->shapeDirty_ = true;
}

void PhysicsWorld::DetachCollider(Collider* c) {
    Rigidbody* rb = c->body_;
    if (!rb) return;
    rb->colliders_.erase(std::remove(rb->colliders_.begin(), rb->colliders_.end(), c), rb->colliders_.end());
    // The body's shape points at this collider's shape: out of Bullet until it is rebuilt.
    if (!c->isTrigger_ && rb->inBullet_) PullFromBullet(rb);
    rb->shapeDirty_ = true;
    buildPending_ = true;
    c->body_ = nullptr;
    c->shapeDirty_ = true;
}

// ---------------------------------------------------------------------------------------
// Building Bullet objects.

void PhysicsWorld::PullFromBullet(Rigidbody* rb) {
    std::vector<Joint*> js = rb->joints_;
    for (Joint* j : js) BreakJoint(j);
    if (rb->inBullet_) impl_->world.removeRigidBody(rb->body_.get());
    rb->inBullet_ = false;
    jointsPending_ = true;
}

void PhysicsWorld::ApplyBodySettings(Rigidbody* rb) {
    btRigidBody* b = rb->body_.get();
    int flags =
        b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb->isKinematic_) {
        b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setMassProps(0.0f, btVector3(0, 0, 0));
        b->forceActivationState(DISABLE_DEACTIVATION);
        static_cast<KinematicMotionState*>(rb->motion_.get())->target = b->getWorldTransform();
        b->setInterpolationWorldTransform(b->getWorldTransform());
    } else {
        b->setCollisionFlags(flags);
        b->setMassProps(rb->mass_, ToBt(rb->inertia_));
        if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
        b->setDeactivationTime(0.0f);
    }
    b->updateInertiaTensor();
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(rb->useGravity_ ? ToBt(Physics::gravity) : btVector3(0, 0, 0));
    auto c = rb->constraints_;
    b->setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                 HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                 HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    b->setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                  HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                  HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    b->setLinearVelocity(b->getLinearVelocity() * b->getLinearFactor());
    b->setAngularVelocity(b->getAngularVelocity() * b->getAngularFactor());
    rb->dampingDt_ = -1.0f;
    if (!rb->isKinematic_) b->activate(true);
}

bool PhysicsWorld::ResizeBody(Rigidbody* rb) {
    btRigidBody* b = rb->body_.get();
    Collider* only = nullptr;
    for (Collider* c : rb->colliders_) {
        if (c->isTrigger_) continue;
        if (only) return false;
        only = c;
    }
    if (!only || rb->compound_ || b->getCollisionShape() != only->shape_.get()) return false;
    Collider::Shape s = only->MakeShape(only->transform()->lossyScale());
    Vec3 p;
    Quat r;
    RelativePose(only, rb, s, p, r);
    if (p.sqrMagnitude() >= 1e-12f || !NearRot(r, Quat::identity())) return false;
    if (!ResizeInPlace(only->shape_.get(), only->builtShape_, s)) return false;
    only->builtShape_ = s;
    only->shapeDirty_ = false;
    only->seenVersion_ = only->transform()->version();
    btVector3 inertia;
    only->shape_->calculateLocalInertia(rb->mass_, inertia);
    rb->inertia_ = FromBt(inertia);
    if (!rb->isKinematic_) {
        b->setMassProps(rb->mass_, inertia);
        b->updateInertiaTensor();
        b->activate(true);
    }
    impl_->world.updateSingleAabb(b);
    // Contact points remember the old surface and would hold the body where it was.
    impl_->world.getPairCache()->cleanProxyFromPairs(b->getBroadphaseHandle(), &impl_->dispatcher);
    rb->shapeDirty_ = false;
    return true;
}

void PhysicsWorld::BuildBody(Rigidbody* rb) {
    if (rb->inBullet_ && !rb->readd_ && ResizeBody(rb)) return;
    if (rb->inBullet_) PullFromBullet(rb);
    btRigidBody* b = rb->body_.get();
    Transform* t = rb->transform();

    // Solid parts, in collider creation order, with their poses in the body's object frame.
    struct Part {
        Collider* c;
        Vec3 pos;
        Quat rot;
        float volume;
    };
    std::vector<Part> parts;
    for (Collider* c : rb->colliders_) {
        if (c->isTrigger_) continue;
        Collider::Shape s = c->MakeShape(c->transform()->lossyScale());
        if (c->shapeDirty_ || !c->shape_ || !(s == c->builtShape_)) {
            c->builtShape_ = s;
            c->shape_ = MakeBulletShape(s);
            c->shape_->setUserPointer(c);
        }
        c->shapeDirty_ = false;
        c->seenVersion_ = c->transform()->version();
        Part p{c, {}, {}, std::max(Volume(s), 1e-9f)};
        RelativePose(c, rb, s, p.pos, p.rot);
        c->lastPos_ = p.pos;
        c->lastRot_ = p.rot;
        parts.push_back(p);
    }

    bool direct = parts.size() == 1 && parts[0].pos.sqrMagnitude() < 1e-12f && NearRot(parts[0].rot, Quat::identity());
    Vec3 com{};
    if (!direct && !parts.empty()) {
        float total = 0;
        for (const Part& p : parts) {
            com += p.pos * p.volume;
            total += p.volume;
        }
        com = com / total;
    }
    rb->com_ = com;

    btVector3 inertia(0, 0, 0);
    if (direct) {
        rb->compound_.reset();
        b->setCollisionShape(parts[0].c->shape_.get());
        parts[0].c->shape_->calculateLocalInertia(rb->mass_, inertia);
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        float total = 0;
        for (const Part& p : parts) total += p.volume;
        for (size_t i = 0; i < parts.size(); ++i) {
            const Part& p = parts[i];
            Vec3 d = p.pos - com;
            compound->addChildShape(ToBt(d, p.rot), p.c->shape_.get());
            p.c->childIndex_ = static_cast<int>(i);
            float m = rb->mass_ * p.volume / total;
            btVector3 li;
            p.c->shape_->calculateLocalInertia(m, li);
            // Parallel axes: each part's own inertia plus its mass at its distance from the centre.
            inertia += li + btVector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y) * m;
        }
        if (parts.empty()) inertia = btVector3(1, 1, 1) * (0.1f * rb->mass_);  // a 0.5 m ball, roughly
        b->setCollisionShape(compound.get());
        rb->compound_ = std::move(compound);
    }
    rb->inertia_ = FromBt(inertia);

    // Surface from the first solid part; Bullet has one per body.
    if (!parts.empty()) {
        b->setFriction(parts[0].c->friction);
        b->setRestitution(parts[0].c->bounciness);
    }
    // Fast small things (debris, a launched ragdoll) sweep instead of tunnelling through floors.
    float minExtent = 0.5f;
    for (const Part& p : parts) {
        const Collider::Shape& s = p.c->builtShape_;
        float e = s.kind == Collider::Shape::Kind::Box ? std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z})
                                                       : s.radius;
        minExtent = std::min(minExtent, e);
    }
    b->setCcdMotionThreshold(2.0f * minExtent);
    b->setCcdSweptSphereRadius(0.8f * minExtent);

    Vec3 pos = t->position();
    Quat rot = t->rotation();
    btTransform frame = BodyFrame(pos, rot, com);
    b->setWorldTransform(frame);
    b->setInterpolationWorldTransform(frame);
    static_cast<KinematicMotionState*>(rb->motion_.get())->target = frame;
    rb->seenVersion_ = t->version();
    rb->lastPos_ = pos;
    rb->lastRot_ = rot;

    rb->built_ = true;
    ApplyBodySettings(rb);
    impl_->world.addRigidBody(b);
    rb->inBullet_ = true;
    rb->shapeDirty_ = false;
    rb->readd_ = false;
    jointsPending_ = true;
}

void PhysicsWorld::BuildStandalone(Collider* c) {
    if (c->inBullet_ && !c->readd_) {
        Collider::Shape s = c->MakeShape(c->transform()->lossyScale());
        if (s.center == c->builtShape_.center && ResizeInPlace(c->shape_.get(), c->builtShape_, s)) {
            c->builtShape_ = s;
            c->shapeDirty_ = false;
            impl_->world.updateSingleAabb(c->object_.get());
            impl_->world.getPairCache()->cleanProxyFromPairs(c->object_->getBroadphaseHandle(), &impl_->dispatcher);
            WakeAround(c);
            return;
        }
    }
    c->readd_ = false;
    if (c->inBullet_) {
        impl_->world.removeCollisionObject(c->object_.get());
        c->inBullet_ = false;
    }
    Collider::Shape s = c->MakeShape(c->transform()->lossyScale());
    if (c->shapeDirty_ || !c->shape_ || !(s == c->builtShape_)) {
        c->builtShape_ = s;
        c->shape_ = MakeBulletShape(s);
        c->shape_->setUserPointer(c);
    }
    c->shapeDirty_ = false;
    if (!c->object_) c->object_ = std::make_unique<btCollisionObject>();
    btCollisionObject* o = c->object_.get();
    o->setCollisionShape(c->shape_.get());
    o->setUserPointer(c);
    o->setUserIndex(kColliderObject);
    int flags = 0;
    if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger riding on a body is moved every step; a static collider sits still and
    // sleeps, so settled bodies on it cost nothing.
    flags |= c->body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    o->setFriction(c->friction);
    o->setRestitution(c->bounciness);
    Vec3 p;
    Quat r;
    ColliderPose(c, s, p, r);
    o->setWorldTransform(ToBt(p, r));
    o->setInterpolationWorldTransform(ToBt(p, r));
    c->lastPos_ = p;
    c->lastRot_ = r;
    c->seenVersion_ = c->posedVersion_ = c->transform()->version();
    impl_->world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    o->forceActivationState(c->body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c->inBullet_ = true;
    WakeAround(c);
}

void PhysicsWorld::FormJoint(Joint* j) {
    if (j->constraint_ || !j->isActiveAndEnabled()) return;
    Rigidbody* own = j->gameObject()->GetComponent<Rigidbody>();
    if (!own || !own->registered_) {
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
    if (!own->inBullet_ || (other && (!other->registered_ || !other->inBullet_))) return;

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
    f.frameA = ToBt(j->ownPos_ - own->com_, j->ownRot_);
    f.frameB = other ? ToBt(j->otherPos_ - other->com_, j->otherRot_) : ToBt(j->otherPos_, j->otherRot_);
    j->constraint_ = j->Create(*own->body_, other ? other->body_.get() : nullptr, f);
    if (!j->constraint_) return;
    impl_->world.addConstraint(j->constraint_.get(), !j->enableCollision);
    j->own_ = own;
    j->other_ = other;
    own->joints_.push_back(j);
    if (other) other->joints_.push_back(j);
}

void PhysicsWorld::BreakJoint(Joint* j) {
    if (!j->constraint_) return;
    impl_->world.removeConstraint(j->constraint_.get());
    j->constraint_.reset();
    for (Rigidbody* rb : {j->own_, j->other_})
        if (rb) rb->joints_.erase(std::remove(rb->joints_.begin(), rb->joints_.end(), j), rb->joints_.end());
    j->own_ = j->other_ = nullptr;
    jointsPending_ = true;
}

void PhysicsWorld::WakeAround(Collider* c) {
    if (!c->inBullet_) return;
    for (const Pair& p : touching_) {
        Collider* o = p.a == c ? p.b : (p.b == c ? p.a : nullptr);
        if (o && o->body_ && !o->body_->isKinematic()) o->body_->body_->activate(true);
    }
    btVector3 lo, hi;
    c->object_->getCollisionShape()->getAabb(c->object_->getWorldTransform(), lo, hi);
    AabbWaker waker;
    impl_->broadphase.aabbTest(lo, hi, waker);
}

// ---------------------------------------------------------------------------------------
// The step.

void PhysicsWorld::PollColliders() {
    for (Collider* c : colliders_) {
        int layer = c->gameObject()->layer;
        Collider::Fields f = c->CurrentFields();
        uint64_t v = c->tr_->version();
        c->stepVersion_ = v;
        if (layer != c->seenLayer_) {
            c->seenLayer_ = layer;
            if (c->body_ && !c->isTrigger_)
                c->body_->readd_ = true;
            else
                c->readd_ = true;
            buildPending_ = true;
        }
        if (f == c->seenFields_ && v == c->seenVersion_) continue;
        c->seenFields_ = f;
        c->seenVersion_ = v;
        Collider::Shape s = c->MakeShape(c->transform()->lossyScale());
        bool changed = !(s == c->builtShape_);
        if (c->body_ && !c->isTrigger_ && !changed) {
            Vec3 p;
            Quat r;
            RelativePose(c, c->body_, s, p, r);
            changed = !NearPos(p, c->lastPos_) || !NearRotLoose(r, c->lastRot_);
        }
        if (!changed) continue;
        c->shapeDirty_ = true;
        buildPending_ = true;
        if (c->body_ && !c->isTrigger_) c->body_->shapeDirty_ = true;
    }
}

void PhysicsWorld::Flush() {
    if (!buildPending_ && !layersDirty_ && !jointsPending_) return;
    if (layersDirty_) {
        layersDirty_ = false;
        for (Rigidbody* rb : bodies_) rb->readd_ = true;
        for (Collider* c : colliders_)
            if (c->inBullet_) c->readd_ = true;
    }
    buildPending_ = false;
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i]->shapeDirty_ || bodies_[i]->readd_) BuildBody(bodies_[i]);
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        bool standalone = !c->body_ || c->isTrigger_;
        if (standalone && (c->shapeDirty_ || c->readd_ || !c->inBullet_)) BuildStandalone(c);
    }
    if (jointsPending_) {
        jointsPending_ = false;
        for (size_t i = 0; i < joints_.size(); ++i) FormJoint(joints_[i]);
    }
}

void PhysicsWorld::PushTransforms(float dt) {
    bool gravityChanged = Physics::gravity != appliedGravity_;
    appliedGravity_ = Physics::gravity;
    for (Rigidbody* rb : bodies_) {
        if (!rb->inBullet_) continue;
        btRigidBody* b = rb->body_.get();
        if (gravityChanged && rb->useGravity_) {
            b->setGravity(ToBt(Physics::gravity));
            if (!rb->isKinematic_) b->activate(true);
        }
        Transform* t = rb->tr_;
        bool moved = false;
        Vec3 p;
        Quat r;
        rb->kinematicMoved_ = false;
        if (rb->movePending_) {
            rb->movePending_ = false;
            p = rb->movePos_;
            r = rb->moveRot_;
            moved = true;
            rb->kinematicMoved_ = rb->isKinematic_;
        } else if (t->version() != rb->seenVersion_) {
            rb->seenVersion_ = t->version();
            p = t->position();
            r = t->rotation();
            moved = !NearPos(p, rb->lastPos_) || !NearRotLoose(r, rb->lastRot_);
        }
        if (moved) {
            rb->lastPos_ = p;
            rb->lastRot_ = r;
            btTransform frame = BodyFrame(p, r, rb->com_);
            if (rb->isKinematic_) {
                // Bullet takes the velocity from the move, so what it touches gets pushed.
                static_cast<KinematicMotionState*>(rb->motion_.get())->target = frame;
                b->setWorldTransform(frame);
            } else {
                b->setWorldTransform(frame);
                b->setInterpolationWorldTransform(frame);
                b->activate(true);
            }
            impl_->world.updateSingleAabb(b);
        }
        if (!rb->isKinematic_ && rb->dampingDt_ != dt && dt > 0) {
            // Bullet damps by (1 - d)^dt; choose d so one step matches v / (1 + drag * dt).
            auto convert = [dt](float drag) {
                return drag > 0 ? 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt) : 0.0f;
            };
            b->setDamping(convert(rb->drag_), convert(rb->angularDrag_));
            rb->dampingDt_ = dt;
        }
        rb->preStepVelocity_ = FromBt(b->getLinearVelocity());
        rb->activeBeforeStep_ = b->isActive();
    }
    for (Collider* c : colliders_) {
        if (!c->inBullet_) continue;
        uint64_t v = c->stepVersion_;  // read by PollColliders just before
        if (v == c->posedVersion_) continue;
        c->posedVersion_ = v;
        Vec3 p;
        Quat r;
        ColliderPose(c, c->builtShape_, p, r);
        if (NearPos(p, c->lastPos_) && NearRotLoose(r, c->lastRot_)) continue;
        c->lastPos_ = p;
        c->lastRot_ = r;
        btTransform tr = ToBt(p, r);
        c->object_->setWorldTransform(tr);
        c->object_->setInterpolationWorldTransform(tr);
        impl_->world.updateSingleAabb(c->object_.get());
        if (!c->body_) WakeAround(c);
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inBullet_) continue;
        Transform* t = rb->tr_;
        if (rb->isKinematic_) {
            if (rb->kinematicMoved_) {
                t->SetPosition(rb->lastPos_);
                t->SetRotation(rb->lastRot_);
                rb->seenVersion_ = t->version();
            }
            continue;
        }
        btRigidBody* b = rb->body_.get();
        if (!rb->activeBeforeStep_ && !b->isActive()) continue;
        const btTransform& frame = b->getWorldTransform();
        Quat r = FromBt(frame.getRotation());
        Vec3 p = FromBt(frame.getOrigin()) - r * rb->com_;
        t->SetPosition(p);
        t->SetRotation(r);
        rb->seenVersion_ = t->version();
        rb->lastPos_ = p;
        rb->lastRot_ = r;
    }
}

PhysicsWorld::Pair* PhysicsWorld::FindPair(uint64_t key) {
    auto it =
        std::lower_bound(touching_.begin(), touching_.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != touching_.end() && it->key == key ? &*it : nullptr;
}

namespace {
// The Bullet object a collider's contacts come from.
const btCollisionObject* ObjectOf(const Collider* c, const btCollisionObject* bodyObject,
                                  const btCollisionObject* own) {
    return bodyObject && !c->isTrigger() ? bodyObject : own;
}
bool IsCompoundBody(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyObject && o->getCollisionShape() &&
           o->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
}
}  // namespace

int PhysicsWorld::CollectPoints(const Candidate& c, ContactPoint* out, int room) const {
    const btPersistentManifold* m = c.manifold;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    bool perPoint = IsCompoundBody(o0) || IsCompoundBody(o1);
    int n = 0;
    for (int k = 0; k < m->getNumContacts() && n < room; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        if (!Speaks(pt)) continue;
        Collider* c0 = perPoint ? ColliderOf(o0, pt.m_index0) : nullptr;
        Collider* c1 = perPoint ? ColliderOf(o1, pt.m_index1) : nullptr;
        bool swap;
        if (perPoint) {
            if (!c0 || !c1 || PairKey(c0, c1) != c.key) continue;
            swap = c0 != c.a;
        } else {
            swap = ColliderOf(o0, -1) != c.a;
        }
        // Bullet's normal points from body 1 toward body 0.
        Vec3 nrm = FromBt(pt.m_normalWorldOnB);
        out[n++] = ContactPoint{FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), swap ? -nrm : nrm,
                                pt.getDistance(), c.a, c.b};
    }
    return n;
}

void PhysicsWorld::GatherContacts() {
    candidates_.clear();
    nextTouching_.clear();
    events_.clear();
    exits_.clear();
    btCollisionDispatcher& d = impl_->dispatcher;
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
            if (!perPoint && cur.a) {
                cur.distance = std::min(cur.distance, pt.getDistance());
                cur.pushed = cur.pushed || Pushed(pt);
                continue;
            }
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->registered_ || !c1->registered_) continue;
            uint64_t key = PairKey(c0, c1);
            if (cur.a && key == cur.key) {
                cur.distance = std::min(cur.distance, pt.getDistance());
                cur.pushed = cur.pushed || Pushed(pt);
                continue;
            }
            if (cur.a) candidates_.push_back(cur);
            bool swap = c1->serial() < c0->serial();
            cur = Candidate{key, swap ? c1 : c0, swap ? c0 : c1, pt.getDistance(), Pushed(pt), m, order++};
        }
        if (cur.a) candidates_.push_back(cur);
    }
    std::sort(candidates_.begin(), candidates_.end());

    // One walk over this step's candidates and last step's pairs, both in key order.
    auto resting = [](const Collider* c) {
        const btCollisionObject* o = ObjectOf(c, c->body_ ? c->body_->body_.get() : nullptr, c->object_.get());
        return o && !o->isActive();
    };
    auto exitOf = [](const Pair& p) {
        Event e{p, false, {}, {}, 0, {}};
        e.velA = p.a->body_ ? p.a->body_->velocity() : Vec3{};
        e.velB = p.b->body_ ? p.b->body_->velocity() : Vec3{};
        return e;
    };
    constexpr uint64_t kNone = ~uint64_t(0);
    size_t ci = 0, oi = 0;
    while (ci < candidates_.size() || oi < touching_.size()) {
        uint64_t ck = ci < candidates_.size() ? candidates_[ci].key : kNone;
        uint64_t ok = oi < touching_.size() ? touching_[oi].key : kNone;
        if (ck <= ok) {
            size_t cj = ci;
            float minDist = candidates_[ci].distance;
            bool pushed = false;
            for (; cj < candidates_.size() && candidates_[cj].key == ck; ++cj) {
                minDist = std::min(minDist, candidates_[cj].distance);
                pushed = pushed || candidates_[cj].pushed;
            }
            const Pair* was = ok == ck ? &touching_[oi] : nullptr;
            const Candidate& c = candidates_[ci];
            if (pushed || minDist < (was ? kStayDistance : kEnterDistance)) {
                Pair p{ck, c.a, c.b, c.a->isTrigger_ || c.b->isTrigger_, static_cast<uint8_t>(was ? was->heard : 0)};
                nextTouching_.push_back(p);
                if (!was) {
                    Event e{p, true, {}, {}, 0, {}};
                    e.velA = c.a->body_ ? c.a->body_->preStepVelocity_ : Vec3{};
                    e.velB = c.b->body_ ? c.b->body_->preStepVelocity_ : Vec3{};
                    for (size_t k = ci; k < cj && e.pointCount < 4; ++k)
                        e.pointCount += CollectPoints(candidates_[k], e.points + e.pointCount, 4 - e.pointCount);
                    events_.push_back(e);
                }
            } else if (was && was->heard) {
                exits_.push_back(exitOf(*was));
            }
            ci = cj;
            if (was) ++oi;
        } else {
            // No manifold spoke for it: between two resting objects it stands, otherwise it ended.
            const Pair& p = touching_[oi++];
            if (resting(p.a) && resting(p.b))
                nextTouching_.push_back(p);
            else if (p.heard)
                exits_.push_back(exitOf(p));
        }
    }
    touching_.swap(nextTouching_);
}

void PhysicsWorld::SendSide(const Event& e, bool sideA) {
    // Exits go only to a side that heard the enter.
    if (!e.enter && !(e.pair.heard & (sideA ? 1 : 2))) return;
    Collider* self = sideA ? e.pair.a : e.pair.b;
    Collider* other = sideA ? e.pair.b : e.pair.a;
    if (e.pair.trigger)
        SendTrigger(self, other, e.enter);
    else
        SendCollision(self, other, e, sideA);
}

void PhysicsWorld::DispatchEvents() {
    // Exits first: what left and what arrived in one step reads as leaving, then arriving.
    for (size_t i = 0; i < exits_.size(); ++i) {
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

void PhysicsWorld::SendTrigger(Collider* self, Collider* other, bool enter) {
    auto send = [&](Component& comp) {
        if (enter)
            comp.OnTriggerEnter(*other);
        else
            comp.OnTriggerExit(*other);
    };
    GameObject* go = self->gameObject();
    Rigidbody* rb = self->body_;
    SendToObject(go, send);
    if (rb && rb->gameObject() != go) SendToObject(rb->gameObject(), send);
}

void PhysicsWorld::SendCollision(Collider* self, Collider* other, const Event& e, bool selfIsA) {
    if (static_cast<int>(scratch_.size()) <= dispatchDepth_) {
        scratch_.push_back(std::make_unique<Collision>());
        scratch_.back()->contacts.reserve(4);
    }
    Collision& col = *scratch_[static_cast<size_t>(dispatchDepth_)];
    col.collider = other;
    col.gameObject = other->gameObject();
    col.rigidbody = other->body_;
    col.transform = other->body_ ? other->body_->transform() : other->transform();
    Vec3 selfVel = selfIsA ? e.velA : e.velB;
    Vec3 otherVel = selfIsA ? e.velB : e.velA;
    col.relativeVelocity = otherVel - selfVel;
    col.contacts.clear();
    for (int i = 0; i < e.pointCount; ++i) {
        ContactPoint cp = e.points[i];
        if (!selfIsA) {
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
    Rigidbody* rb = self->body_;
    SendToObject(go, send);
    if (rb && rb->gameObject() != go) SendToObject(rb->gameObject(), send);
    --dispatchDepth_;
}

void PhysicsWorld::Sync() {
    EnsureWorld();
    PollColliders();
    Flush();
    PushTransforms(lastDt_);
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    EnsureWorld();
    lastDt_ = dt;
    PollColliders();
    Flush();
    PushTransforms(dt);
    // One Bullet step of exactly dt: the runtime already does the fixed stepping.
    impl_->world.stepSimulation(dt, 0, dt);
    WriteBack();
    GatherContacts();
    DispatchEvents();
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
            if (rb->inBullet_) impl_->world.removeRigidBody(rb->body_.get());
            rb->inBullet_ = false;
            rb->registered_ = false;
            rb->colliders_.clear();
            rb->joints_.clear();
        }
        for (Collider* c : colliders_) {
            if (c->inBullet_) impl_->world.removeCollisionObject(c->object_.get());
            c->inBullet_ = false;
            c->registered_ = false;
            c->body_ = nullptr;
        }
    }
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    touching_.clear();
    nextTouching_.clear();
    events_.clear();
    exits_.clear();
    impl_.reset();
    Physics::gravity = Vec3{0.0f, -9.81f, 0.0f};
    for (uint32_t& m : Physics::ignoreMask_) m = 0;
    layersDirty_ = false;
    jointsPending_ = false;
    buildPending_ = false;
    lastDt_ = 1.0f / 60.0f;
}

}  // namespace engine
