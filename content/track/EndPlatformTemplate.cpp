#include "EndPlatformTemplate.h"

#include <cmath>
#include <memory>

#include "FinaleLook.h"
#include "content/track/TrackLook.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Maths.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/TextMesh.h"
#include "game/track/EndPlatte.h"

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorLayer;
using engine::BoxCollider;
using engine::GameObject;
using engine::Mesh;
using engine::MeshRenderer;
using engine::ParticleSystem;
using engine::Prefab;
using engine::Rgba;
using engine::TextMesh;
using engine::Transform;
using engine::Vec3;
namespace Mathf = engine::Mathf;
namespace Maths = engine::Maths;

namespace {
// Idle holds the slab still; Bounce squashes it flat and springs it back over 0.35 s.
std::shared_ptr<const AnimatorController> BounceController() {
    static auto controller = [] {
        auto c = std::make_shared<AnimatorController>("EndPlatte");
        AnimatorLayer& layer = c->AddLayer("Base");
        layer.AddState("Idle", 1.0f, true, [](Transform& root, float, float) { root.SetLocalScale(Vec3::one()); });
        layer.AddState("Bounce", 0.35f, false, [](Transform& root, float t, float) {
            // Down to 60 % at a fifth of the way, a small overshoot, then rest.
            float k = (t - 0.2f) / 0.8f;
            float squash = t < 0.2f ? Mathf::Lerp(1.0f, 0.6f, t / 0.2f)
                                    : 1.0f - 0.4f * Maths::Cos(k * 3.0f * Mathf::PI) * Maths::Exp(-4.0f * k);
            float widen = 1.0f + (1.0f - squash) * 0.3f;
            root.SetLocalScale({widen, squash, widen});
        });
        layer.defaultState = "Idle";
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

TextMesh* Label(Transform* parent, const char* name, Vec3 at, Vec3 euler, float size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalEulerAngles(euler);
    auto* t = go->AddComponent<TextMesh>();
    t->font = TrackLook::LabelFont();
    t->characterSize = size;
    // Dark on the pale top, edged in white: the number stays a clear shape at the distance
    // where the player steers for it.
    t->color = {0.1f, 0.1f, 0.2f, 1};
    t->outlineColor = {1, 1, 1, 0.9f};
    return t;
}

// Emits by bursts alone: the 50 particles at 0.4 s join the first 90, which live at least 1.2 s,
// so 140 are alive together and the cap of 160 has to stay above that. The tilt of -90 points the
// cone upward.
ParticleSystem* Confetti(Transform* parent) {
    GameObject* go = GameObject::Create("FX Confetti", parent);
    go->transform()->SetLocalPosition({0, EndPlatformTemplate::kHeight, 0});
    go->transform()->SetLocalEulerAngles({-90, 0, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 1.5f;
    ps->main.startLifetime = {1.2f, 2.2f};
    ps->main.startSpeed = {6.0f, 11.0f};
    ps->main.startSize = {0.2f, 0.4f};
    ps->main.startColor = {Rgba{1, 0.85f, 0.2f, 1}, Rgba{1, 0.35f, 0.6f, 1}};
    ps->main.gravityModifier = 0.8f;
    ps->main.maxParticles = 160;
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts.push_back({0.0f, 90, 1, 0.01f});
    ps->emission.bursts.push_back({0.4f, 50, 1, 0.01f});
    ps->shape.shapeType = ParticleSystem::ShapeType::Cone;
    ps->shape.angle = 30.0f;
    ps->shape.radius = 1.2f;
    ps->velocityOverLifetime.enabled = true;
    ps->velocityOverLifetime.drag = 0.4f;
    ps->material = FinaleLook::Confetti();
    return ps;
}
}  // namespace

Prefab EndPlatformTemplate::Make() {
    return Prefab{
        "EndPlatte", [](GameObject& root) {
            auto* box = root.AddComponent<BoxCollider>();
            box->SetCenter({0, kHeight * 0.5f, 0});
            box->SetSize({kWidth, kHeight, kDepth});
            box->friction = 0.8f;

            GameObject* visual = GameObject::Create("Visual", root.transform());
            static auto cube = Mesh::Cube();
            // The body takes most of the height; a thin surface caps it.
            GameObject* body = GameObject::Create("Body", visual->transform());
            body->transform()->SetLocalPosition({0, kHeight * 0.42f, 0});
            body->transform()->SetLocalScale({kWidth, kHeight * 0.84f, kDepth});
            auto* bodyRenderer = body->AddComponent<MeshRenderer>();
            bodyRenderer->mesh = cube;
            bodyRenderer->SetSharedMaterial(FinaleLook::Body());

            GameObject* surface = GameObject::Create("Surface", visual->transform());
            surface->transform()->SetLocalPosition({0, kHeight * 0.92f, 0});
            surface->transform()->SetLocalScale({kWidth * 0.94f, kHeight * 0.16f, kDepth * 0.94f});
            auto* surfaceRenderer = surface->AddComponent<MeshRenderer>();
            surfaceRenderer->mesh = cube;
            surfaceRenderer->sharedMaterials = {FinaleLook::Surface(), FinaleLook::Body()};

            auto* anim = visual->AddComponent<Animator>();
            anim->controller = BounceController();
            // The squash only moves the drawn slab (the collider sits on the root): a hundred
            // platforms beyond sight need not be posed.
            anim->cullingMode = Animator::CullingMode::CullUpdateTransforms;

            auto* platte = root.AddComponent<EndPlatte>();
            platte->mr = surfaceRenderer;
            platte->mrBody = bodyRenderer;
            platte->matPass = FinaleLook::Pass();
            platte->anim = anim;
            // One number per platform, lying on the top: the flight and the landing both look
            // down on it.
            platte->txt.push_back(Label(visual->transform(), "LabelTop", {0, kHeight + 0.02f, 0}, {90, 0, 0}, 1.3f));
            platte->ps = Confetti(root.transform());
        }};
}
