#include "EndEnemyRagdoll.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/gameplay/RunLook.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Maths.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RagdollBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/track/EndEnemy.h"
#include "game/track/EndWall.h"
#include "game/track/RagdollScript.h"

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorLayer;
using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::GameObject;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Prefab;
using engine::RagdollBuilder;
using engine::Ref;
using engine::Rgba;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Transform;
using engine::Vec3;
namespace Mathf = engine::Mathf;
namespace Maths = engine::Maths;

namespace {
// Each body gets a visual of its own collider's shape, so the figure that flies is exactly the
// figure that collides.
void Dress(Rigidbody& body, Rgba colour) {
    // The base meshes are made once and shared by every figure, so they must stay untinted. The
    // visual is a child of the body, which lets the collider's local centre and size apply
    // unchanged.
    static auto cube = Mesh::Cube();
    static auto sphere = Mesh::Sphere(10);
    static auto capsule = Mesh::Capsule(10);
    GameObject* part = body.gameObject();
    GameObject* look = GameObject::Create("Look", part->transform());
    auto* r = look->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(RunLook::Figure());
    std::shared_ptr<Mesh> mesh;
    if (auto* b = part->GetComponent<BoxCollider>()) {
        mesh = cube;
        look->transform()->SetLocalPosition(b->center());
        look->transform()->SetLocalScale(b->size());
    } else if (auto* s = part->GetComponent<SphereCollider>()) {
        mesh = sphere;
        look->transform()->SetLocalPosition(s->center());
        look->transform()->SetLocalScale(Vec3::one() * (2.0f * s->radius()));
    } else if (auto* c = part->GetComponent<CapsuleCollider>()) {
        // The unit capsule is 1 wide and 2 long along y.
        mesh = capsule;
        look->transform()->SetLocalPosition(c->center());
        float d = 2.0f * c->radius();
        // A collider of radius 0.2 and height 1.2 gives scale 0.4, 0.6, 0.4, so the mesh ends up
        // 1.2 long. The long axis is taken to be y.
        look->transform()->SetLocalScale({d, c->height() * 0.5f, d});
    }
    if (!mesh) return;
    // Colour is set on the mesh while the material is shared, so each part needs its own copy;
    // colouring the base mesh would recolour other parts as well.
    auto tinted = std::make_shared<Mesh>(*mesh);
    tinted->name = part->name + " Look";
    tinted->SetColor(colour);
    r->mesh = tinted;
}

// Offsets and sizes are in head radii, so one layout fits every head: at radius 0.25 an eye sits
// 0.095 to the side and 0.2125 forward of the head's origin.
void Crest(GameObject& head, const EndEnemyLooks::Look& look, float radius) {
    static auto cone = Mesh::Cone(8);
    static auto sphere = Mesh::Sphere(8);
    auto piece = [&](const std::shared_ptr<Mesh>& m, Vec3 at, Vec3 size, Vec3 euler, Rgba c) {
        GameObject* go = GameObject::Create("Crest", head.transform());
        go->transform()->SetLocalPosition(at * radius);
        go->transform()->SetLocalScale(size * radius);
        go->transform()->SetLocalEulerAngles(euler);
        auto* r = go->AddComponent<MeshRenderer>();
        auto tinted = std::make_shared<Mesh>(*m);
        tinted->SetColor(c);
        r->mesh = tinted;
        r->SetSharedMaterial(RunLook::Figure());
    };
    // Eyes toward the figure's front.
    for (float side : {-1.0f, 1.0f})
        piece(sphere, {0.38f * side, 0.15f, 0.85f}, {0.3f, 0.3f, 0.2f}, {}, {0.1f, 0.05f, 0.05f, 1});
    switch (look.crest) {
        case EndEnemyLooks::Look::Crest::Horns:
            for (float side : {-1.0f, 1.0f})
                piece(cone, {0.6f * side, 0.95f, 0}, {0.45f, 1.1f, 0.45f}, {0, 0, -35.0f * side}, look.accent);
            break;
        case EndEnemyLooks::Look::Crest::Helmet:
            piece(sphere, {0, 0.25f, 0}, {2.2f, 1.6f, 2.2f}, {}, look.body);
            piece(cone, {0, 1.1f, 0}, {0.25f, 0.9f, 1.4f}, {}, look.accent);
            break;
        case EndEnemyLooks::Look::Crest::Moss:
            // The four tufts sit at x -0.6, -0.2, 0.2 and 0.6, with heights alternating between
            // 0.9 and 1.0 head radii.
            for (int i = 0; i < 4; ++i)
                piece(sphere, {-0.6f + 0.4f * static_cast<float>(i), 0.9f + 0.1f * static_cast<float>(i % 2), 0},
                      {0.7f, 0.5f, 0.7f}, {}, look.accent);
            break;
    }
}

// A slow brace: the whole figure bobs a little and sways, so it reads as alive while it waits.
// The rest pose is captured per instance, since the bodies are direct children of the root.
std::shared_ptr<const AnimatorController> IdleController(std::vector<std::pair<Transform*, Vec3>> rest, float height) {
    auto c = std::make_shared<AnimatorController>("EndEnemy");
    AnimatorLayer& layer = c->AddLayer("Base");
    auto pose = std::make_shared<std::vector<std::pair<Ref<Transform>, Vec3>>>();
    for (auto& [t, p] : rest) pose->push_back({t, p});
    layer.AddState("Idle", 1.6f, true, [pose, height](Transform&, float t, float) {
        float phase = t * 2.0f * Mathf::PI;
        // The same two waves for every part.
        const float sway = Maths::Sin(phase), bob = Maths::Sin(2.0f * phase);
        for (auto& [ref, p] : *pose) {
            Transform* part = ref.get();
            if (!part) continue;
            float lift = p.y / height;  // higher parts sway further
            part->SetLocalPosition({p.x + 0.04f * height * lift * sway, p.y + 0.012f * height * bob, p.z});
        }
    });
    return c;
}
}  // namespace

void EndEnemyRagdoll::Build(GameObject& root, int index) {
    const EndEnemyLooks::Look& look = EndEnemyLooks::Get(index);
    RagdollBuilder::Settings settings;
    settings.height = look.height;
    settings.totalMass = 90.0f;
    settings.tag = "EnemyEnd";
    settings.layer = EndWall::kEnemyLayer;
    settings.startKinematic = true;
    RagdollBuilder::Result r = RagdollBuilder::Build(&root, settings);
    if (r.bodies.size() < 12) return;

    // Hips, spine, chest, head, arms (upper, lower: left, right), legs likewise.
    const Rgba colours[12] = {look.limbs, look.body, look.body,  look.head,  look.limbs, look.head,
                              look.limbs, look.head, look.limbs, look.limbs, look.limbs, look.limbs};
    std::vector<std::pair<Transform*, Vec3>> rest;
    for (size_t i = 0; i < r.bodies.size(); ++i) {
        Dress(*r.bodies[i], colours[i]);
        rest.push_back({r.bodies[i]->transform(), r.bodies[i]->transform()->localPosition()});
    }
    if (auto* head = r.bodies[3]->gameObject()->GetComponent<SphereCollider>())
        Crest(*head->gameObject(), look, head->radius());

    EndEnemyLooks::AddMarker(root, look);

    auto* animator = root.AddComponent<Animator>();
    animator->controller = IdleController(std::move(rest), look.height);

    auto* ragdoll = root.AddComponent<RagdollScript>();
    ragdoll->ragdoll = false;
    auto* enemy = root.AddComponent<EndEnemy>();
    enemy->hip = r.hips;
    enemy->ragdoll = ragdoll;
}

// The index is captured by value and the look is fetched again for each instance; only the name is
// fixed when Make is called.
Prefab EndEnemyRagdoll::Make(int index) {
    return Prefab{"EndEnemy " + EndEnemyLooks::Get(index).name, [index](GameObject& root) { Build(root, index); }};
}
