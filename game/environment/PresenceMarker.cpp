/*
 * Places and scales the marker each frame from its parent's position and the main camera's
 * distance, until the end enemy flies. Without a parent it stays put; without a camera it takes
 * the least size.
 */
#include "PresenceMarker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "game/track/EndEnemy.h"

using engine::Camera;
using engine::Time;
using engine::Transform;
using engine::Vec3;

// At distance 40 this gives 1.8; below about 18 the lower bound holds, above about 89 the upper.
float PresenceMarker::SizeAt(float distance) { return std::clamp(distance * kSizePerDistance, kMinSize, kMaxSize); }

void PresenceMarker::Update() {
    EndEnemy* enemy = EndEnemy::scr.get();
    if (enemy && enemy->isFlying()) {
        // Nothing here switches the object on again.
        gameObject()->SetActive(false);
        return;
    }
    Transform* t = transform();
    Transform* owner = t->parent();
    if (!owner) return;
    float size = kMinSize;
    if (Camera* cam = Camera::main()) size = SizeAt((cam->transform()->position() - owner->position()).magnitude());
    phase_ += Time::deltaTime * 4.0f;
    // The tip rests at `height`; the pointer stands on it, bobbing by a fifth of its size.
    float bob = 0.2f * size * (0.5f + 0.5f * std::sin(phase_));
    t->SetPosition(owner->position() + Vec3{0, height + bob + size * 0.5f, 0});
    t->SetLocalScale({size, size, size});
}
