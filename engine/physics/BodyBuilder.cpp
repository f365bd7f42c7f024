#include "BodyBuilder.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "BulletMath.h"
#include "Collider.h"
#include "KinematicMotionState.h"
#include "Physics.h"
#include "PhysicsInternal.h"
#include "Rigidbody.h"

namespace engine {
using namespace physics_detail;

namespace {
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
}  // namespace

BodyBuilder::BodyBuilder(btDiscreteDynamicsWorld& world, btCollisionDispatcher& dispatcher)
    : bullet_(world), dispatcher_(dispatcher) {}

void BodyBuilder::Build(Rigidbody& rb) {
    std::vector<Part>& parts = SolidParts(rb);
    Vec3 com = CentreOfMass(parts);
    MakeShape(rb, parts, com);
    SetSurface(rb, parts);
    SetSweep(rb, parts);
    PlaceAtTransform(rb);
    EnterWorld(rb);
}

// The collider's shape at its transform's scale; its Bullet shape is made again only when
// that changed or the collider's fields did.
Collider::Shape BodyBuilder::CurrentShape(Collider& c) {
    Vec3 scale = c.transform()->lossyScale();
    Collider::Shape s = c.MakeShape(scale);
    if (c.world_.shapeDirty || !c.world_.shape || !(s == c.world_.builtShape)) {
        c.KeepBuilt(s, scale);
        c.world_.shape = MakeBulletShape(s);
        c.world_.shape->setUserPointer(&c);
    }
    c.world_.shapeDirty = false;
    return s;
}

// Solid parts, in collider creation order, with their poses in the body's object frame.
std::vector<BodyBuilder::Part>& BodyBuilder::SolidParts(Rigidbody& rb) {
    parts_.clear();
    for (Collider* c : rb.world_.colliders) {
        if (c->isTrigger()) continue;
        Collider::Shape s = CurrentShape(*c);
        c->world_.seenVersion = c->transform()->version();
        Part p{c, {}, {}, std::max(Volume(s), 1e-9f)};
        RelativePose(c, &rb, s, p.pos, p.rot);
        c->world_.lastPos = p.pos;
        c->world_.lastRot = p.rot;
        parts_.push_back(p);
    }
    return parts_;
}

namespace {
// One part at the body's own origin, unturned: the body takes its shape as it is.
template <class P>
bool Direct(const std::vector<P>& parts) {
    return parts.size() == 1 && parts[0].pos.sqrMagnitude() < 1e-12f && NearRot(parts[0].rot, Quat::identity());
}
}  // namespace

// Volume-weighted centre of the parts; the object's origin for a single direct part.
Vec3 BodyBuilder::CentreOfMass(const std::vector<Part>& parts) {
    Vec3 com{};
    if (Direct(parts) || parts.empty()) return com;
    float total = 0;
    for (const Part& p : parts) {
        com += p.pos * p.volume;
        total += p.volume;
    }
    return com / total;
}

// The Bullet shape (the part's own, or a compound about the centre of mass) and the inertia.
void BodyBuilder::MakeShape(Rigidbody& rb, const std::vector<Part>& parts, Vec3 com) {
    btRigidBody* b = rb.world_.body.get();
    rb.world_.com = com;
    rb.world_.comAtOrigin = com.x == 0 && com.y == 0 && com.z == 0;
    btVector3 inertia(0, 0, 0);
    if (Direct(parts)) {
        rb.world_.compound.reset();
        b->setCollisionShape(parts[0].c->world_.shape.get());
        parts[0].c->world_.shape->calculateLocalInertia(rb.mass(), inertia);
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        float total = 0;
        for (const Part& p : parts) total += p.volume;
        for (size_t i = 0; i < parts.size(); ++i) {
            const Part& p = parts[i];
            Vec3 d = p.pos - com;
            compound->addChildShape(ToBt(d, p.rot), p.c->world_.shape.get());
            p.c->world_.childIndex = static_cast<int>(i);
            float m = rb.mass() * p.volume / total;
            btVector3 li;
            p.c->world_.shape->calculateLocalInertia(m, li);
            // Parallel axes: each part's own inertia plus its mass at its distance from the centre.
            inertia += li + btVector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y) * m;
        }
        if (parts.empty()) inertia = btVector3(1, 1, 1) * (0.1f * rb.mass());  // a 0.5 m ball, roughly
        b->setCollisionShape(compound.get());
        rb.world_.compound = std::move(compound);
    }
    rb.world_.inertia = FromBt(inertia);
}

// Surface from the first solid part; Bullet has one per body.
void BodyBuilder::SetSurface(Rigidbody& rb, const std::vector<Part>& parts) {
    if (parts.empty()) return;
    rb.world_.body->setFriction(parts[0].c->friction);
    rb.world_.body->setRestitution(parts[0].c->bounciness);
}

// A body can pass through a floor in one step once it moves further than its own thickness:
// then it sweeps (a launched ragdoll's limbs), slower it never does. The swept sphere is the
// largest that fits in its thinnest part. A body without a solid part meets nothing, and
// never sweeps.
void BodyBuilder::SetSweep(Rigidbody& rb, const std::vector<Part>& parts) {
    if (parts.empty()) {
        rb.world_.body->setCcdMotionThreshold(0.0f);
        rb.world_.body->setCcdSweptSphereRadius(0.0f);
        return;
    }
    float minExtent = std::numeric_limits<float>::infinity();
    for (const Part& p : parts) {
        const Collider::Shape& s = p.c->world_.builtShape;
        float e = s.kind == Collider::Shape::Kind::Box ? std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z})
                                                       : s.radius;
        minExtent = std::min(minExtent, e);
    }
    rb.world_.body->setCcdMotionThreshold(2.0f * minExtent);
    rb.world_.body->setCcdSweptSphereRadius(minExtent);
}

// The Bullet body where the transform stands, the centre of mass offset applied.
void BodyBuilder::PlaceAtTransform(Rigidbody& rb) {
    btRigidBody* b = rb.world_.body.get();
    Transform* t = rb.transform();
    Vec3 pos = t->position();
    Quat rot = t->rotation();
    btTransform frame = BodyFrame(pos, rot, rb.world_.com, rb.world_.comAtOrigin);
    b->setWorldTransform(frame);
    b->setInterpolationWorldTransform(frame);
    static_cast<KinematicMotionState*>(rb.world_.motion.get())->target = frame;
    rb.world_.seenVersion = t->version();
    rb.world_.lastPos = pos;
    rb.world_.lastRot = rot;
}

void BodyBuilder::EnterWorld(Rigidbody& rb) {
    rb.world_.built = true;
    ApplySettings(rb);
    bullet_.addRigidBody(rb.world_.body.get());
    rb.world_.inBullet = true;
    rb.world_.shapeDirty = false;
    rb.world_.readd = false;
}

void BodyBuilder::ApplySettings(Rigidbody& rbRef) {
    Rigidbody* rb = &rbRef;
    btRigidBody* b = rb->world_.body.get();
    int flags =
        b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb->isKinematic()) {
        b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setMassProps(0.0f, btVector3(0, 0, 0));
        b->forceActivationState(DISABLE_DEACTIVATION);
        static_cast<KinematicMotionState*>(rb->world_.motion.get())->target = b->getWorldTransform();
        b->setMotionState(rb->world_.motion.get());
        b->setInterpolationWorldTransform(b->getWorldTransform());
    } else {
        // A dynamic body's pose is read straight from Bullet after the step; without a motion
        // state Bullet skips working out an interpolated pose for it that nobody reads.
        b->setMotionState(nullptr);
        b->setCollisionFlags(flags);
        b->setMassProps(rb->mass(), ToBt(rb->world_.inertia));
        if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
        b->setDeactivationTime(0.0f);
    }
    b->updateInertiaTensor();
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(rb->useGravity() ? ToBt(Physics::gravity) : btVector3(0, 0, 0));
    auto c = rb->constraints();
    b->setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                 HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                 HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    b->setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                  HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                  HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    b->setLinearVelocity(b->getLinearVelocity() * b->getLinearFactor());
    b->setAngularVelocity(b->getAngularVelocity() * b->getAngularFactor());
    rb->world_.dampingDt = -1.0f;
    if (!rb->isKinematic()) b->activate(true);
}

bool BodyBuilder::Resize(Rigidbody& rbRef) {
    Rigidbody* rb = &rbRef;
    btRigidBody* b = rb->world_.body.get();
    Collider* only = nullptr;
    for (Collider* c : rb->world_.colliders) {
        if (c->isTrigger()) continue;
        if (only) return false;
        only = c;
    }
    if (!only || rb->world_.compound || b->getCollisionShape() != only->world_.shape.get()) return false;
    Vec3 scale = only->transform()->lossyScale();
    Collider::Shape s = only->MakeShape(scale);
    Vec3 p;
    Quat r;
    RelativePose(only, rb, s, p, r);
    if (p.sqrMagnitude() >= 1e-12f || !NearRot(r, Quat::identity())) return false;
    if (!ResizeInPlace(only->world_.shape.get(), only->world_.builtShape, s)) return false;
    only->KeepBuilt(s, scale);
    only->world_.shapeDirty = false;
    only->world_.seenVersion = only->transform()->version();
    btVector3 inertia;
    only->world_.shape->calculateLocalInertia(rb->mass(), inertia);
    rb->world_.inertia = FromBt(inertia);
    if (!rb->isKinematic()) {
        b->setMassProps(rb->mass(), inertia);
        b->updateInertiaTensor();
        b->activate(true);
    }
    bullet_.updateSingleAabb(b);
    // Contact points remember the old surface and would hold the body where it was: dropped by
    // FinishResizes, in one look through the pairs for every body resized in this pass.
    rb->world_.resizedSlot = static_cast<int>(resized_.size());
    resized_.push_back(rb);
    rb->world_.shapeDirty = false;
    return true;
}

void BodyBuilder::FinishResizes() {
    if (resized_.empty()) return;
    btOverlappingPairCache* cache = bullet_.getPairCache();
    if (resized_.size() == 1) {
        cache->cleanProxyFromPairs(resized_[0]->world_.body->getBroadphaseHandle(), &dispatcher_);
    } else {
        // The same drops, in the same order, as cleaning each body's pairs in turn: body by
        // body, each one's pairs in list order. Cleaning only removes a pair's contact points,
        // never the pair, so the indices hold throughout, and resizing a later body does not
        // touch the points of an earlier one.
        if (pairsOf_.size() < resized_.size()) pairsOf_.resize(resized_.size());
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        auto slotOf = [](const btBroadphaseProxy* p) {
            auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
            if (o->getUserIndex() != kBodyObject) return -1;
            return static_cast<const Rigidbody*>(o->getUserPointer())->world_.resizedSlot;
        };
        for (int i = 0; i < pairs.size(); ++i) {
            int a = slotOf(pairs[i].m_pProxy0), b = slotOf(pairs[i].m_pProxy1);
            if (a >= 0) pairsOf_[static_cast<size_t>(a)].push_back(i);
            if (b >= 0 && b != a) pairsOf_[static_cast<size_t>(b)].push_back(i);
        }
        for (size_t slot = 0; slot < resized_.size(); ++slot) {
            for (int i : pairsOf_[slot]) cache->cleanOverlappingPair(pairs[i], &dispatcher_);
            pairsOf_[slot].clear();
        }
    }
    for (Rigidbody* rb : resized_) rb->world_.resizedSlot = -1;
    resized_.clear();
}

void BodyBuilder::BuildStandalone(Collider& cRef) {
    Collider* c = &cRef;
    if (c->world_.inBullet && !c->world_.readd) {
        Vec3 scale = c->transform()->lossyScale();
        Collider::Shape s = c->MakeShape(scale);
        if (s.center == c->world_.builtShape.center && ResizeInPlace(c->world_.shape.get(), c->world_.builtShape, s)) {
            c->KeepBuilt(s, scale);
            c->world_.shapeDirty = false;
            bullet_.updateSingleAabb(c->world_.object.get());
            bullet_.getPairCache()->cleanProxyFromPairs(c->world_.object->getBroadphaseHandle(), &dispatcher_);
            return;
        }
    }
    c->world_.readd = false;
    if (c->world_.inBullet) {
        bullet_.removeCollisionObject(c->world_.object.get());
        c->world_.inBullet = false;
    }
    Collider::Shape s = CurrentShape(*c);
    if (!c->world_.object) c->world_.object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = c->world_.object.get();
    o->setCollisionShape(c->world_.shape.get());
    o->setUserPointer(c);
    o->setUserIndex(kColliderObject);
    int flags = 0;
    if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger riding on a body is moved every step; a static collider sits still and
    // sleeps, so settled bodies on it cost nothing.
    flags |= c->world_.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    o->setFriction(c->friction);
    o->setRestitution(c->bounciness);
    Vec3 p;
    Quat r;
    ColliderPose(c, s, p, r);
    o->setWorldTransform(ToBt(p, r));
    o->setInterpolationWorldTransform(ToBt(p, r));
    c->world_.lastPos = p;
    c->world_.lastRot = r;
    c->world_.seenVersion = c->world_.posedVersion = c->transform()->version();
    bullet_.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    o->forceActivationState(c->world_.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c->world_.inBullet = true;
}

}  // namespace engine
