/*
 * Builds the end road as one solid slab with a thin painted line along each side, all placed from
 * the width and reach constants in the header.
 */
#include "EndRoadTemplate.h"

#include "RunLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Prefab;

Prefab EndRoadTemplate::Make() {
    return Prefab{"EndRoad", [](GameObject& root) {
                      // The origin is not the slab's middle: 16 back and 520 ahead make a length
                      // of 536 centred at z = 252, which spans -16 to 520.
                      float length = kBack + kAhead;
                      float middle = (kAhead - kBack) * 0.5f;
                      GameObject* slab = GameObject::Create("Slab", root.transform());
                      // Half the 0.5 thickness down, so the road's surface lies at local y = 0.
                      slab->transform()->SetLocalPosition({0, -0.25f, middle});
                      slab->transform()->SetLocalScale({kWidth, 0.5f, length});
                      auto* r = slab->AddComponent<MeshRenderer>();
                      r->mesh = Mesh::Cube();
                      r->SetSharedMaterial(RunLook::EndRoad());
                      // The flying enemy lands and slides on it.
                      slab->AddComponent<BoxCollider>();

                      // White edge lines, so the long run reads as a road.
                      for (float side : {-1.0f, 1.0f}) {
                          GameObject* line = GameObject::Create(side < 0 ? "EdgeLeft" : "EdgeRight", root.transform());
                          // With a width of 16 the centres fall at x = -7.7 and 7.7, leaving 0.15
                          // units of road outside each line. The 0.01 lift rests the line on the
                          // slab with its top at 0.02, clear of the road's surface.
                          line->transform()->SetLocalPosition({side * (kWidth * 0.5f - 0.3f), 0.01f, middle});
                          line->transform()->SetLocalScale({0.3f, 0.02f, length});
                          auto* lr = line->AddComponent<MeshRenderer>();
                          lr->mesh = Mesh::Cube();
                          lr->SetSharedMaterial(RunLook::Kerb());
                          lr->castShadows = false;
                      }
                  }};
}
