/*
 * Hands the joint to PhysicsWorld on enable and withdraws it on disable, destroy or destruction.
 */
#include "Joint.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include "PhysicsWorld.h"
#include "Rigidbody.h"
#include "engine/core/GameObject.h"

namespace engine {

Joint::Joint() = default;

Joint::~Joint() {
    // At exit the world may be destroyed first; Alive() then keeps Instance() from returning a
    // dead static.
    if (registered_ && PhysicsWorld::Alive()) PhysicsWorld::Instance().RemoveJoint(this);
}

void Joint::OnEnable() { PhysicsWorld::Instance().AddJoint(this); }
void Joint::OnDisable() {
    if (PhysicsWorld::Alive()) PhysicsWorld::Instance().RemoveJoint(this);
}
void Joint::OnDestroy() {
    if (PhysicsWorld::Alive()) PhysicsWorld::Instance().RemoveJoint(this);
}

Vec3 Joint::worldAnchor() const { return transform()->TransformPoint(anchor); }

}  // namespace engine
