/*
 * Holds a fixed table of enemy figures and builds the marker that stands over one of them. A
 * caller picks a row with Get and passes it to AddMarker, which reads only its height.
 */
#include "EndEnemyLooks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/environment/PresenceMarker.h"

using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::ShaderKind;
namespace Mathf = engine::Mathf;

const EndEnemyLooks::Look& EndEnemyLooks::Get(int index) {
    // Callers' indices follow the row order. Raising kCount without adding a row still compiles,
    // but leaves a Look with an empty name and the default height of 2.6.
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
    // Out-of-range indices land on the nearest row: -1 gives the Brute, 7 the Golem.
    return looks[Mathf::Clamp(index, 0, kCount - 1)];
}

void EndEnemyLooks::AddMarker(GameObject& root, const Look& look) {
    GameObject* marker = GameObject::Create("Marker", root.transform());
    auto* beacon = marker->AddComponent<PresenceMarker>();
    // Clears the crown by 0.6 units, so the Knight's 2.6 gives 3.2.
    beacon->height = look.height + 0.6f;
    // A pointer standing on its tip, lit by nothing so it keeps its colour against any sky.
    static auto cone = Mesh::Cone(16);
    // Created on the first call and kept, like the cone, so changing either alters every marker.
    static auto colour = Material::Create(ShaderKind::Unlit, {1.0f, 0.86f, 0.1f, 1}, "EnemyMarker");
    GameObject* pointer = GameObject::Create("Pointer", marker->transform());
    pointer->transform()->SetLocalEulerAngles({180, 0, 0});
    pointer->transform()->SetLocalScale({0.8f, 1.0f, 0.8f});
    auto* r = pointer->AddComponent<MeshRenderer>();
    r->mesh = cone;
    r->SetSharedMaterial(colour);
    r->castShadows = false;
}
