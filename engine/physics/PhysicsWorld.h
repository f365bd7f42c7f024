#pragma once
// The runtime's view of physics: one call per fixed step. The Bullet adapter behind it syncs
// moved transforms, steps, writes bodies back and dispatches contacts.

class Scene;

class PhysicsWorld {
public:
    /// The process-wide world.
    static PhysicsWorld& Instance();
    /// One fixed step of dt scaled seconds: push transforms, step, write back, dispatch contacts.
    void Step(float dt);
    /// Drops every body (scene unload happens through component destruction; this is for tests).
    void Reset();
};
