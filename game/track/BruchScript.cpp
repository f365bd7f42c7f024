#include "BruchScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

void BruchScript::Start() {
    Prepare();
    // A floor does nothing each frame until it bursts: the many of a level wait without a call.
    RestUpdate(!scale_);
}

void BruchScript::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    trs_.clear();
    trs_.reserve(rbs.size());
    for (const auto& rb : rbs) trs_.push_back(rb ? rb->transform() : nullptr);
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
    const Vec3 centre = transform()->position();
    for (size_t i = 0; i < rbs.size(); ++i) {
        Rigidbody* rb = rbs[i].get();
        if (!rb) continue;
        if (i % static_cast<size_t>(e) != 0) {
            rb->gameObject()->SetActive(false);
            continue;
        }
        rb->SetIsKinematic(false);
        rb->AddExplosionForce(Random::Range(20.0f, 50.0f), centre + Random::onUnitSphere() * 0.5f, 3.0f, 1.0f,
                              ForceMode::Force);
    }
}

void BruchScript::Update() {
    if (!bruch || !scale_) return;
    f_ += Time::deltaTime * 0.5f;
    const Vec3 s = Vec3::Lerp(Vec3::one(), Vec3::zero(), f_);
    for (const auto& t : trs_)
        if (Transform* tr = t.get()) tr->SetLocalScale(s);
    if (f_ >= 1.0f) {
        scale_ = false;
        f_ = 1.0f;
        gameObject()->SetActive(false);
    }
}
