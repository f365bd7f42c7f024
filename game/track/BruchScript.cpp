#include "BruchScript.h"

#include <algorithm>

#include "FlyingDebris.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/render/MeshRenderer.h"

using engine::Application;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Random;
using engine::RandomStream;
using engine::Time;
using engine::Transform;
using engine::Vec3;

namespace {
constexpr float kBlastReach = 3.0f;
constexpr float kChunkMass = 0.1f;
// Radians per second at most: a chunk tumbles as it flies.
constexpr float kChunkSpin = 6.0f;
}  // namespace

void BruchScript::Start() {
    Prepare();
    // A floor does nothing each frame until it bursts: the many of a level wait without a call.
    RestUpdate(!scale_);
}

void BruchScript::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    // The building colours its floors after they are made, so the debris takes the colour the
    // intact floor has now.
    MeshRenderer* floor = mr.get();
    if (!floor) return;
    for (const auto& chunk : mrs)
        if (MeshRenderer* m = chunk.get()) m->SetSharedMaterial(floor->sharedMaterial());
}

void BruchScript::Bruch(int e) {
    if (bruch) return;
    Prepare();
    if (e < 1) e = 1;
    if (MeshRenderer* floor = mr.get()) floor->SetEnabled(false);
    scale_ = true;
    bruch = true;
    RestUpdate(false);
    if (GameObject* chunks = parentObject.get()) chunks->SetActive(true);
    FlyingDebris* flight = debris.get();
    if (!flight) return;
    // A blast at the floor's middle, a little off centre, pushing up and out: the push a
    // 0.1 kg chunk would take from 20 to 50 N over one step, weaker with distance (3 m reach).
    const Vec3 centre = transform()->position();
    const Transform* building = transform()->parent();
    const float ground = building ? building->position().y : centre.y;
    RandomStream& look = Random::Look();
    for (size_t i = 0; i < flight->pieces.size(); ++i) {
        Transform* chunk = flight->pieces[i].get();
        if (!chunk) continue;
        if (i % static_cast<size_t>(e) != 0) {
            chunk->gameObject()->SetActive(false);
            continue;
        }
        const float force = look.Range(20.0f, 50.0f);
        const Vec3 blast = centre + look.onUnitSphere() * 0.5f;
        const Vec3 at = chunk->position();
        const float scale = std::max(0.0f, 1.0f - Vec3::Distance(at, blast) / kBlastReach);
        Vec3 dir = (at - (blast - Vec3::up())).normalized();
        if (dir.sqrMagnitude() < 0.5f) dir = Vec3::up();
        const Vec3 velocity = dir * (force * scale / kChunkMass * Time::fixedDeltaTime);
        flight->Launch(i, velocity, look.insideUnitSphere() * kChunkSpin, ground);
    }
}

void BruchScript::Update() {
    if (!bruch || !scale_) return;
    f_ += Time::deltaTime * 0.5f;
    // The chunks only show (FlyingDebris): headless nothing draws them shrinking.
    const Vec3 s = Vec3::Lerp(Vec3::one(), Vec3::zero(), f_);
    if (FlyingDebris* flight = debris.get(); flight && !Application::isBatchMode)
        for (const auto& t : flight->pieces)
            if (Transform* tr = t.get()) tr->SetLocalScale(s);
    if (f_ >= 1.0f) {
        scale_ = false;
        f_ = 1.0f;
        gameObject()->SetActive(false);
    }
}
