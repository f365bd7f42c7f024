#include "CloudScript.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

void CloudScript::Awake() {
    if (scr) {
        // The game scene was loaded again: the first ring still turns, this one stays empty.
        SetEnabled(false);
        return;
    }
    scr = this;
    DontDestroyOnLoad(gameObject());
    tr = transform();
    Spawn();
}

void CloudScript::Spawn() {
    if (prefCloud.empty()) {
        Log::Warning("CloudScript: " + gameObject()->name + ".prefCloud is empty, no clouds spawned");
        return;
    }
    Transform* ring = tr.get();
    const float r = spawnRadius;
    for (int i = 0; i < kCloudCount; ++i) {
        // Uniform over the disc: the square root keeps the rim from thinning out.
        float radius = std::sqrt(Random::value());
        float angle = Random::Range(0.0f, 2.0f * Mathf::PI);
        float cx = radius * std::cos(angle), cy = radius * std::sin(angle);
        float h = Random::Range(minHeight, maxHeight);
        const Prefab* model = prefCloud[static_cast<size_t>(Random::Range(0, static_cast<int>(prefCloud.size())))];
        // Built straight under the ring, so the cloud lands in the ring's scene (the one that
        // survives loads) rather than in the game scene that is about to be replaced.
        GameObject* cloud = Instantiate(model, Vec3{cx * r, h, cy * r}, Quat::identity(), ring);
        if (!cloud) continue;  // Instantiate has logged the missing template
        cloud->layer = kCloudLayer;
        Transform* t = cloud->transform();
        t->LookAt(ring->position());
        // Clouds are wider than high; the scale is meant in the world, whatever the ring's own.
        float s = Random::Range(size, 1.25f * size);
        Vec3 rs = ring->lossyScale();
        t->SetLocalScale({rs.x != 0 ? 1.25f * s / rs.x : 0, rs.y != 0 ? s / rs.y : 0, rs.z != 0 ? s / rs.z : 0});
        // Nothing in the diamond around the middle: that is where the track runs.
        if (std::fabs(cx * r) + std::fabs(cy * r) <= r / 3.0f) cloud->SetActive(false);
    }
}

void CloudScript::Update() {
    if (Transform* t = tr.get()) t->Rotate({0.0f, 1.5f * Time::deltaTime, 0.0f});
}

void CloudScript::OnDestroy() {
    if (scr == this) scr = nullptr;
}
