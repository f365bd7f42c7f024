/*
 * Keeps the table of layer pairs that ignore each other and answers spatial queries. Edits to the
 * table tell PhysicsWorld only when a bit really changed. Rays go through the world, which syncs
 * moved transforms first, while OverlapSphere tests colliders one by one.
 */
#include "Physics.h"

#include <algorithm>

#include "Collider.h"
#include "PhysicsWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
bool ValidLayer(int l) { return l >= 0 && l < Physics::kLayerCount; }
}  // namespace

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Warning("Physics.IgnoreLayerCollision: layer out of range 0..31 (" + std::to_string(a) + ", " +
                     std::to_string(b) + ")");
        return;
    }
    uint32_t before = ignoreMask_[a];
    if (ignore) {
        // Both rows are set, so lookups work in either order: layers 3 and 5 put bit 5 in row 3
        // and bit 3 in row 5.
        ignoreMask_[a] |= 1u << b;
        ignoreMask_[b] |= 1u << a;
    } else {
        ignoreMask_[a] &= ~(1u << b);
        ignoreMask_[b] &= ~(1u << a);
    }
    // Rows mirror each other, so row a alone shows whether the pair changed.
    if (before != ignoreMask_[a]) PhysicsWorld::Instance().LayersChanged();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return ValidLayer(a) && ValidLayer(b) && (ignoreMask_[a] & (1u << b)) != 0;
}

void Physics::ResetLayerCollisions() {
    bool any = false;
    for (uint32_t& m : ignoreMask_) {
        any = any || m != 0;
        m = 0;
    }
    if (any) PhysicsWorld::Instance().LayersChanged();
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      bool hitTriggers) {
    return PhysicsWorld::Instance().Raycast(origin, direction, maxDistance, layerMask, hitTriggers, hit);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, bool hitTriggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool hitTriggers) {
    std::vector<Collider*> out;
    // The negated test also turns away a NaN radius.
    if (!center.IsFinite() || !(radius >= 0.0f)) return out;
    // Exact against our own shapes and the transforms as they are now, so no sync is needed.
    for (Collider* c : PhysicsWorld::Instance().colliders()) {
        if (!hitTriggers && c->isTrigger()) continue;
        int layer = c->gameObject()->layer;
        // Out-of-range layers pass any mask; shifting by them would be undefined.
        if (layer >= 0 && layer < kLayerCount && !(layerMask & (1u << layer))) continue;
        if ((c->ClosestPoint(center) - center).sqrMagnitude() <= radius * radius) out.push_back(c);
    }
    // The world lists colliders as they registered, so re-enabling one moves it to the end;
    // serials restore creation order.
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->serial() < b->serial(); });
    return out;
}

void Physics::SyncTransforms() { PhysicsWorld::Instance().Sync(); }

}  // namespace engine
