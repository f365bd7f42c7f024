#include "EndWallTemplate.h"

#include "FinaleLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/track/EndWall.h"

Prefab EndWallTemplate::Make() {
    return Prefab{"EndWall", [](GameObject& root) {
                      auto* box = root.AddComponent<BoxCollider>();
                      box->SetIsTrigger(true);
                      box->center = {0, kHeight * 0.5f, 0};
                      box->size = {kWidth, kHeight, 1.0f};

                      static auto cube = Mesh::Cube();
                      GameObject* pane = GameObject::Create("Glass", root.transform());
                      pane->transform()->SetLocalPosition({0, kHeight * 0.5f, 0});
                      pane->transform()->SetLocalScale({kWidth, kHeight, 0.2f});
                      auto* glass = pane->AddComponent<MeshRenderer>();
                      glass->mesh = cube;
                      glass->SetSharedMaterial(FinaleLook::WallGlass());
                      glass->castShadows = false;
                      for (float side : {-1.0f, 1.0f}) {
                          GameObject* post = GameObject::Create("Post", root.transform());
                          post->transform()->SetLocalPosition({side * kWidth * 0.5f, kHeight * 0.5f, 0});
                          post->transform()->SetLocalScale({0.5f, kHeight, 0.5f});
                          auto* r = post->AddComponent<MeshRenderer>();
                          r->mesh = cube;
                          r->SetSharedMaterial(FinaleLook::WallFrame());
                      }

                      GameObject* labelObject = GameObject::Create("Label", root.transform());
                      labelObject->transform()->SetLocalPosition({0, 6.0f, -0.2f});
                      auto* label = labelObject->AddComponent<TextMesh>();
                      label->characterSize = 3.0f;
                      label->color = {1.0f, 0.95f, 0.4f, 1};

                      auto* wall = root.AddComponent<EndWall>();
                      wall->txt = label;
                  }};
}
