#include "CloudScript.h"

#include <cmath>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineCurve.h"
#include "engine/spline/SplineFollower.h"
#include "game/gameplay/PlayerScript.h"
#include "game/track/EndEnemy.h"

using engine::Application;
using engine::Bounds;
using engine::Camera;
using engine::DontDestroyOnLoad;
using engine::GameObject;
using engine::Instantiate;
using engine::Log;
using engine::Material;
using engine::MeshRenderer;
using engine::Prefab;
using engine::Quat;
using engine::Random;
using engine::Rgba;
using engine::Rigidbody;
using engine::SplineCurve;
using engine::SplineFollower;
using engine::Time;
using engine::Transform;
using engine::Vec3;
namespace Mathf = engine::Mathf;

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
        float radius = std::sqrt(Random::Look().value());
        float angle = Random::Look().Range(0.0f, 2.0f * Mathf::PI);
        float cx = radius * std::cos(angle), cy = radius * std::sin(angle);
        float h = Random::Look().Range(minHeight, maxHeight);
        const Prefab* model =
            prefCloud[static_cast<size_t>(Random::Look().Range(0, static_cast<int>(prefCloud.size())))];
        // Built straight under the ring, so the cloud lands in the ring's scene (the one that
        // survives loads) rather than in the game scene that is about to be replaced.
        GameObject* cloud = Instantiate(model, Vec3{cx * r, h, cy * r}, Quat::identity(), ring);
        if (!cloud) continue;  // Instantiate has logged the missing template
        cloud->layer = kCloudLayer;
        Transform* t = cloud->transform();
        t->LookAt(ring->position());
        // Clouds are wider than high; the scale is meant in the world, whatever the ring's own.
        float s = Random::Look().Range(size, 1.25f * size);
        Vec3 rs = ring->lossyScale();
        t->SetLocalScale({rs.x != 0 ? 1.25f * s / rs.x : 0, rs.y != 0 ? s / rs.y : 0, rs.z != 0 ? s / rs.z : 0});
        // Nothing in the diamond around the middle: that is where the track runs.
        if (std::fabs(cx * r) + std::fabs(cy * r) <= r / 3.0f) cloud->SetActive(false);
        Cloud c;
        c.object = cloud;
        MeshRenderer* mr = cloud->GetComponent<MeshRenderer>();
        if (!mr) mr = cloud->GetComponentInChildren<MeshRenderer>(true);
        c.renderer = mr;
        if (mr) c.solid = mr->sharedMaterial();
        clouds_.push_back(std::move(c));
    }
}

void CloudScript::LateUpdate() {
    // The fade only changes what a drawn frame shows; nothing in the game reads it.
    if (Application::isBatchMode) return;
    PlayerScript* player = PlayerScript::scr.get();
    SplineCurve* curve = nullptr;
    if (player)
        if (SplineFollower* follower = player->splineFollower.get()) curve = follower->spline();
    // A new level brought a new track: lay the corridor along it and clear it at once, so the
    // first frame of the level already has a free view.
    bool snap = false;
    if (curve && curve != corridorCurve_.get()) {
        corridor_.Build(*curve);
        corridorCurve_ = curve;
        snap = true;
    }
    Camera* cam = Camera::main();
    if (!cam || corridor_.empty()) return;
    const Vec3 eye = cam->transform()->position();
    Vec3 focus = player && player->tr ? player->tr->position() : eye;
    std::optional<Vec3> enemy;
    if (EndEnemy* e = EndEnemy::scr.get())
        if (Rigidbody* hip = e->hip.get()) enemy = hip->transform()->position();
    const float step = snap ? 1.0f : Time::unscaledDeltaTime / kFadeSeconds;
    for (Cloud& c : clouds_) {
        GameObject* go = c.object.get();
        MeshRenderer* mr = c.renderer.get();
        if (!go || !mr || !go->activeInHierarchy()) continue;
        Bounds b = mr->bounds();
        float radius = b.extents.magnitude();
        bool inTheWay = corridor_.Touches(b.center, radius, eye, focus) ||
                        (enemy && corridor_.Touches(b.center, radius, eye, *enemy));
        float target = inTheWay ? 0.0f : 1.0f;
        float v = Mathf::MoveTowards(c.visibility, target, step);
        if (v == c.visibility && !snap) continue;
        c.visibility = v;
        ApplyVisibility(c);
    }
}

void CloudScript::ApplyVisibility(Cloud& c) {
    MeshRenderer* mr = c.renderer.get();
    if (!mr) return;
    if (c.visibility <= 0.0f) {
        mr->SetEnabled(false);
        return;
    }
    mr->SetEnabled(true);
    if (c.visibility >= 1.0f || !c.solid) {
        if (c.solid) mr->SetSharedMaterial(c.solid);
        return;
    }
    // In between, a see-through copy of the cloud's material; the solid one stays shared so a
    // cloud at rest costs no draw state of its own.
    if (!c.faded) {
        c.faded = std::make_shared<Material>(*c.solid);
        c.faded->SetTransparent(true);
    }
    Rgba col = c.solid->color;
    col.a *= c.visibility;
    c.faded->color = col;
    mr->SetSharedMaterial(c.faded);
}

std::vector<float> CloudScript::CloudVisibility() const {
    std::vector<float> out;
    for (const Cloud& c : clouds_) out.push_back(c.visibility);
    return out;
}

void CloudScript::Update() {
    // The turn only shows, as the fade does (LateUpdate): headless the ring stands still.
    if (Application::isBatchMode) return;
    if (Transform* t = tr.get()) t->Rotate({0.0f, 1.5f * Time::deltaTime, 0.0f});
}

void CloudScript::OnDestroy() {
    if (scr == this) scr = nullptr;
}
