#include "EnvironmentTemplates.h"

#include "EnvironmentLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/environment/CloudScript.h"
#include "game/environment/EnvCheck.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Log;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::ParticleSystem;
using engine::Prefab;
using engine::Quat;
using engine::Resources;
using engine::Rgba;
using engine::Transform;

namespace {
MeshRenderer* Show(GameObject& go, const std::shared_ptr<Mesh>& mesh, std::shared_ptr<Material> material,
                   bool shadows) {
    auto* mr = go.AddComponent<MeshRenderer>();
    mr->mesh = mesh;
    mr->SetSharedMaterial(std::move(material));
    mr->castShadows = shadows;
    mr->receiveShadows = shadows;
    return mr;
}

Prefab CloudModel(int variant) {
    return Prefab{"Cloud" + std::to_string(variant + 1), [variant](GameObject& root) {
                      Show(root, EnvironmentLook::Cloud(variant), EnvironmentLook::CloudMaterial(), false);
                  }};
}

// One field of cloud banks below the road, 150 units long and wide enough for the track's
// bends. The layout is fixed (not drawn from the game's random stream) so that a level plays
// the same whatever dressing it shows.
Prefab CloudField() {
    return Prefab{"CloudField", [](GameObject& root) {
                      struct Bank {
                          float x, z, s;
                      };
                      static const Bank banks[] = {{-38, 12, 1.3f}, {22, 4, 1.0f},    {52, 30, 1.5f}, {-12, 46, 0.9f},
                                                   {-55, 70, 1.4f}, {30, 78, 1.2f},   {5, 98, 1.0f},  {-30, 118, 1.1f},
                                                   {48, 124, 1.3f}, {-62, 140, 1.0f}, {16, 138, 0.8f}};
                      int i = 0;
                      for (const Bank& b : banks) {
                          GameObject* bank = GameObject::Create("Bank" + std::to_string(i++), root.transform());
                          bank->layer = CloudScript::kCloudLayer;
                          bank->transform()->SetLocalPosition({b.x, 0, b.z});
                          bank->transform()->SetLocalScale({b.s, b.s, b.s});
                          Show(*bank, EnvironmentLook::CloudBank(), EnvironmentLook::CloudMaterial(), false);
                      }
                  }};
}

// A volume of water the character must not run into: a trigger tagged "Water" with a
// translucent surface just above the road. The level kind sizes it with the root's x and z
// scale (width and length); the height stays fixed, deep enough to catch the character.
Prefab Water() {
    return Prefab{"Water", [](GameObject& root) {
                      root.tag = "Water";
                      auto* volume = root.AddComponent<BoxCollider>();
                      volume->SetCenter({0, 1.1f, 0});
                      volume->SetSize({1, 3, 1});
                      volume->SetIsTrigger(true);
                      GameObject* surface = GameObject::Create("Surface", root.transform());
                      surface->transform()->SetLocalPosition({0, 0.05f, 0});
                      surface->transform()->SetLocalScale({1, 0.1f, 1});
                      Show(*surface, EnvironmentLook::WaterSurface(), EnvironmentLook::WaterMaterial(), false);
                  }};
}

Prefab Decoration(const std::string& look, const std::shared_ptr<Mesh>& mesh) {
    return Prefab{"Decoration" + look, [mesh](GameObject& root) {
                      root.AddComponent<EnvCheck>();
                      Show(root, mesh, EnvironmentLook::DecorationMaterial(), true);
                  }};
}

// Built inactive and woken by Ready() once configured, so that outside a scene build (a test,
// a later spawn) the system does not wake up with the default settings and start playing.
ParticleSystem* NewEffect(const char* name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = true;
    return ps;
}

ParticleSystem* Ready(ParticleSystem* ps) {
    ps->gameObject()->SetActive(true);
    return ps;
}

struct ElementLook {
    const char* name;
    Rgba a, b;
    ParticleSystem::MinMax size, lifetime;
    float rise, rate, gravity;
};

const ElementLook kElements[] = {
    // Embers: bright yellow to deep red, quick and rising.
    {"Fire", {1.0f, 0.85f, 0.25f, 1}, {0.95f, 0.25f, 0.08f, 1}, {0.25f, 0.6f}, {1.2f, 2.2f}, 5.0f, 70, 0},
    // Earth: clods and dust in browns and moss green, heavy, thrown up and falling back.
    {"Erde", {0.55f, 0.40f, 0.22f, 1}, {0.42f, 0.55f, 0.25f, 1}, {0.35f, 0.8f}, {1.5f, 2.5f}, 7.0f, 45, 0.6f},
    // Water: bubbles from pale to deep blue, slow and drifting up.
    {"Water", {0.75f, 0.92f, 1.0f, 0.9f}, {0.15f, 0.45f, 0.95f, 0.9f}, {0.2f, 0.5f}, {2.0f, 3.2f}, 2.5f, 55, 0},
};
}  // namespace

const std::vector<std::string>& EnvironmentTemplates::DecorationLooks() {
    static const std::vector<std::string> looks{"tree", "pine", "rock", "crystal", "island"};
    return looks;
}

void EnvironmentTemplates::Register() {
    for (int i = 0; i < EnvironmentLook::kCloudShapes; ++i)
        Resources::Register("Environment/Cloud" + std::to_string(i + 1), CloudModel(i));
    Resources::Register("Environment/CloudField", CloudField());
    Resources::Register("Environment/Water", Water());
    Resources::Register("Environment/Decoration/tree", Decoration("Tree", EnvironmentLook::Tree()));
    Resources::Register("Environment/Decoration/pine", Decoration("Pine", EnvironmentLook::Pine()));
    Resources::Register("Environment/Decoration/rock", Decoration("Rock", EnvironmentLook::Rock()));
    Resources::Register("Environment/Decoration/crystal", Decoration("Crystal", EnvironmentLook::Crystal()));
    Resources::Register("Environment/Decoration/island", Decoration("Island", EnvironmentLook::Island()));
}

ParticleSystem* EnvironmentTemplates::BuildWind(Transform* parent) {
    ParticleSystem* ps = NewEffect("Wind", parent);
    // Streaks born in a wide slab ahead of the camera and rushing back past it. Local space:
    // the streaks travel with the camera, as wind seen from a running character does.
    ps->transform()->SetLocalRotation(Quat::Euler(0, 180, 0));
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::Local;
    ps->main.startLifetime = {0.5f, 0.8f};
    ps->main.startSpeed = {32.0f, 42.0f};
    ps->main.startSize = {0.08f, 0.18f};
    ps->main.startColor = {Rgba{1, 1, 1, 0.75f}, Rgba{0.85f, 0.93f, 1.0f, 0.5f}};
    ps->main.maxParticles = 120;
    ps->emission.rateOverTime = 90;
    ps->shape.shapeType = ParticleSystem::ShapeType::Box;
    ps->shape.scale = {28, 16, 4};
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.start = {1, 1, 1, 0.2f};
    ps->colorOverLifetime.end = {1, 1, 1, 0.9f};
    return Ready(ps);
}

ParticleSystem* EnvironmentTemplates::BuildElementEffect(const std::string& element, Transform* parent) {
    const ElementLook* look = nullptr;
    for (const ElementLook& e : kElements)
        if (element == e.name) look = &e;
    if (!look) {
        Log::Error("EnvironmentTemplates: no element effect \"" + element + "\"");
        return nullptr;
    }
    ParticleSystem* ps = NewEffect((std::string(look->name) + "Effect").c_str(), parent);
    // The effect sits 30 units below the character (EnvParticle puts it there); the emission
    // box is raised by the same amount so the particles surround the character and the road
    // ahead of it. World space: the character runs through them and leaves them behind.
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->main.startLifetime = look->lifetime;
    ps->main.startSpeed = {0.0f, 0.6f};
    ps->main.startSize = look->size;
    ps->main.startColor = {look->a, look->b};
    ps->main.gravityModifier = look->gravity;
    ps->main.maxParticles = 240;
    ps->emission.rateOverTime = look->rate;
    ps->shape.shapeType = ParticleSystem::ShapeType::Box;
    ps->shape.position = {0, 30.0f, 10.0f};
    ps->shape.scale = {26, 3, 34};
    ps->shape.randomDirection = true;
    ps->velocityOverLifetime.enabled = true;
    ps->velocityOverLifetime.linear = {0, look->rise, 0};
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.start = 1.0f;
    ps->sizeOverLifetime.end = 0.2f;
    return Ready(ps);
}
