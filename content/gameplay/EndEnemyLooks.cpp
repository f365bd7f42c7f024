#include "EndEnemyLooks.h"

#include <vector>

#include "RunLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/environment/PresenceMarker.h"

namespace {
using Piece = Mesh::CombineInstance;
Piece Part(const std::shared_ptr<Mesh>& m, Vec3 at, Vec3 size, Rgba c, Vec3 euler = {}) {
    return Piece{m, Matrix4::TRS(at, Quat::Euler(euler), size), c};
}
}  // namespace

const EndEnemyLooks::Look& EndEnemyLooks::Get(int index) {
    static const Look looks[kCount] = {
        {"Brute",
         {0.78f, 0.18f, 0.16f, 1},
         {0.55f, 0.12f, 0.1f, 1},
         {0.9f, 0.7f, 0.55f, 1},
         {0.95f, 0.9f, 0.8f, 1},
         2.8f,
         Look::Crest::Horns},
        {"Knight",
         {0.62f, 0.66f, 0.74f, 1},
         {0.35f, 0.38f, 0.46f, 1},
         {0.75f, 0.78f, 0.85f, 1},
         {0.9f, 0.15f, 0.2f, 1},
         2.6f,
         Look::Crest::Helmet},
        {"Golem",
         {0.45f, 0.48f, 0.42f, 1},
         {0.32f, 0.34f, 0.3f, 1},
         {0.5f, 0.52f, 0.46f, 1},
         {0.35f, 0.7f, 0.3f, 1},
         3.0f,
         Look::Crest::Moss},
    };
    return looks[Mathf::Clamp(index, 0, kCount - 1)];
}

void EndEnemyLooks::BuildFigure(GameObject& root, const Look& look) {
    static auto cube = Mesh::Cube();
    static auto sphere = Mesh::Sphere(10);
    static auto cone = Mesh::Cone(8);
    float k = look.height / 2.6f;
    std::vector<Piece> parts;
    // Legs, trunk, arms held wide (the enemy braces for the hit), head.
    for (int side : {-1, 1}) {
        parts.push_back(Part(cube, {0.3f * side, 0.55f, 0}, {0.36f, 1.1f, 0.4f}, look.limbs));
        parts.push_back(
            Part(cube, {0.78f * side, 1.55f, 0.1f}, {0.3f, 0.95f, 0.3f}, look.limbs, {-20, 0, 25.0f * side}));
        parts.push_back(Part(sphere, {0.95f * side, 1.1f, 0.3f}, {0.34f, 0.34f, 0.34f}, look.head));
    }
    parts.push_back(Part(cube, {0, 1.5f, 0}, {1.05f, 1.0f, 0.6f}, look.body));
    parts.push_back(Part(cube, {0, 1.05f, 0}, {0.9f, 0.2f, 0.55f}, look.limbs));
    parts.push_back(Part(sphere, {0, 2.25f, 0}, {0.6f, 0.6f, 0.6f}, look.head));
    for (int side : {-1, 1})
        parts.push_back(Part(sphere, {0.12f * side, 2.3f, 0.26f}, {0.1f, 0.1f, 0.06f}, {0.1f, 0.05f, 0.05f, 1}));
    switch (look.crest) {
        case Look::Crest::Horns:
            for (int side : {-1, 1})
                parts.push_back(
                    Part(cone, {0.3f * side, 2.6f, 0}, {0.16f, 0.45f, 0.16f}, look.accent, {0, 0, -35.0f * side}));
            break;
        case Look::Crest::Helmet:
            parts.push_back(Part(sphere, {0, 2.32f, 0}, {0.68f, 0.5f, 0.68f}, look.body));
            parts.push_back(Part(cube, {0, 2.62f, -0.05f}, {0.08f, 0.3f, 0.6f}, look.accent));
            break;
        case Look::Crest::Moss:
            for (int i = 0; i < 4; ++i)
                parts.push_back(
                    Part(sphere, {-0.3f + 0.2f * i, 2.5f + 0.05f * (i % 2), 0}, {0.25f, 0.18f, 0.25f}, look.accent));
            parts.push_back(Part(sphere, {0.45f, 1.95f, 0}, {0.4f, 0.25f, 0.5f}, look.accent));
            break;
    }
    GameObject* figure = GameObject::Create("Figure", root.transform());
    figure->transform()->SetLocalScale({k, k, k});
    auto* r = figure->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Combine(parts, "EndEnemy " + look.name);
    r->SetSharedMaterial(RunLook::Figure());
}

Prefab EndEnemyLooks::Make(int index) {
    const Look& look = Get(index);
    return Prefab{"EndEnemy " + look.name, [&look](GameObject& root) { BuildFigure(root, look); }};
}

void EndEnemyLooks::AddMarker(GameObject& root, const Look& look) {
    GameObject* marker = GameObject::Create("Marker", root.transform());
    auto* beacon = marker->AddComponent<PresenceMarker>();
    beacon->height = look.height + 0.6f;
    // A pointer standing on its tip, lit by nothing so it keeps its colour against any sky.
    static auto cone = Mesh::Cone(16);
    static auto colour = [] {
        auto m = Material::Create(ShaderKind::Unlit, {1.0f, 0.86f, 0.1f, 1}, "EnemyMarker");
        return m;
    }();
    GameObject* pointer = GameObject::Create("Pointer", marker->transform());
    pointer->transform()->SetLocalEulerAngles({180, 0, 0});
    pointer->transform()->SetLocalScale({0.8f, 1.0f, 0.8f});
    auto* r = pointer->AddComponent<MeshRenderer>();
    r->mesh = cone;
    r->SetSharedMaterial(colour);
    r->castShadows = false;
}
