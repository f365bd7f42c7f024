#include "PhysicsWorld.h"

PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld w;
    return w;
}

void PhysicsWorld::Step(float) {}
void PhysicsWorld::Reset() {}
