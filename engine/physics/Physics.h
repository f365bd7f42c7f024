#pragma once
// Scene-wide physics settings and queries for game code. Queries see every collider in the
// world with transforms as they are now (moved transforms are pushed first).
#include <cstdint>
#include <limits>
#include <vector>

#include "RaycastHit.h"
#include "engine/math/Vec3.h"

namespace engine {

class Collider;

/// Static settings and queries; state lives for the process and is reset with the world.
class Physics {
public:
    static constexpr int kLayerCount = 32;
    /// The settings below, at their defaults; PhysicsWorld::Reset puts them back with `= {}`.
    struct State {
        Vec3 gravity{0.0f, -9.81f, 0.0f};
        // Bit b of ignoreMask[a]: layers a and b do not meet.
        uint32_t ignoreMask[kLayerCount] = {};
    };
    static State state;

    /// World gravity; bodies with useGravity pick up a change before the next step.
    static constexpr Vec3& gravity = state.gravity;
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    /// Stops (or restarts) contacts between objects on layers a and b. Pairs already touching
    /// end at the next step.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Puts every layer pair back to colliding (between tests, at reset).
    static void ResetLayerCollisions();

    /// The nearest collider hit by the ray within maxDistance on the layers in layerMask.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), uint32_t layerMask = kAllLayers,
                        bool hitTriggers = true);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                        uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    /// Every collider that touches or lies inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers,
                                                bool hitTriggers = true);
    /// Pushes moved transforms into the world now (queries do this themselves).
    static void SyncTransforms();

private:
    friend class PhysicsWorld;
    static constexpr uint32_t (&ignoreMask_)[kLayerCount] = state.ignoreMask;
};
inline Physics::State Physics::state;

}  // namespace engine
