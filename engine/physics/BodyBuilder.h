#pragma once
// Turns a Rigidbody and its colliders, or a standalone collider, into Bullet objects in the
// world: shapes from the collider fields and scales, the compound and its centre of mass,
// inertia, surface, sweeps against tunnelling, the pose, and the body's settings. Owned by the
// physics world, which decides when something is (re)built and keeps joints and contacts.
#include <vector>

#include "Collider.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

class btCollisionDispatcher;
class btDiscreteDynamicsWorld;

namespace engine {
class Rigidbody;

class BodyBuilder {
public:
    BodyBuilder(btDiscreteDynamicsWorld& world, btCollisionDispatcher& dispatcher);

    /// Builds the body anew from its solid colliders and adds it to the world; the body must
    /// be out of the world.
    void Build(Rigidbody& rb);
    /// Resizes a body made of one centred collider in place (a shrinking chunk keeps its Bullet
    /// object and pairs). False when it must be built anew. The contact points the old surface
    /// left are dropped by the next FinishResizes, which must come before anything else adds
    /// or removes Bullet objects.
    bool Resize(Rigidbody& rb);
    /// Drops the contact points of the bodies resized since the last call, body by body in the
    /// order they were resized.
    void FinishResizes();
    /// Builds or resizes the Bullet object of a static collider or a trigger and puts it in the
    /// world. The caller wakes what lies around it.
    void BuildStandalone(Collider& c);
    /// Mirrors the body's settings (kind, mass, gravity, constraints) into Bullet.
    void ApplySettings(Rigidbody& rb);

private:
    // One solid collider of a body, posed in the body's object frame.
    struct Part {
        Collider* c;
        Vec3 pos;
        Quat rot;
        float volume;
    };
    std::vector<Part>& SolidParts(Rigidbody& rb);
    static Collider::Shape CurrentShape(Collider& c);
    static Vec3 CentreOfMass(const std::vector<Part>& parts);
    void MakeShape(Rigidbody& rb, const std::vector<Part>& parts, Vec3 com);
    static void SetSurface(Rigidbody& rb, const std::vector<Part>& parts);
    static void SetSweep(Rigidbody& rb, const std::vector<Part>& parts);
    static void PlaceAtTransform(Rigidbody& rb);
    void EnterWorld(Rigidbody& rb);

    btDiscreteDynamicsWorld& bullet_;
    btCollisionDispatcher& dispatcher_;
    std::vector<Part> parts_;  // reused between builds
    // Resized bodies whose old contact points are still to be dropped, and for each the pairs
    // (indices in Bullet's pair list) that hold it; reused between steps.
    std::vector<Rigidbody*> resized_;
    std::vector<std::vector<int>> pairsOf_;
};

}  // namespace engine
