/*
 * Builds the object tree of one finale wall: a trigger box on the root, a nearly clear pane, a
 * hidden grid of shards, a sill with two posts, and a number label. Pane, collider and shard grid
 * take their sizes from the same header constants, so they stay matched when one of those changes.
 * The EndWall component added last holds pointers to the label, the pane's renderer, the shards
 * object and its FlyingDebris, so those parts must exist before it is wired.
 */
#include "EndWallTemplate.h"

#include "FinaleLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/environment/ShardSight.h"
#include "game/track/EndWall.h"
#include "game/track/FlyingDebris.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Prefab;
using engine::TextMesh;

Prefab EndWallTemplate::Make() {
    return Prefab{
        "EndWall", [](GameObject& root) {
            auto* box = root.AddComponent<BoxCollider>();
            box->SetIsTrigger(true);
            // Raising the centre by half the height puts the bottom of the box at the root's
            // origin. It covers y 0 to 52 and z -0.5 to 0.5, which is deeper than the 0.2 pane
            // inside it.
            box->SetCenter({0, kHeight * 0.5f, 0});
            box->SetSize({kWidth, kHeight, 1.0f});

            // One cube mesh serves the pane, shards, sill and posts of every wall; each part gets
            // its size from its own scale.
            static auto cube = Mesh::Cube();
            GameObject* pane = GameObject::Create("Glass", root.transform());
            pane->transform()->SetLocalPosition({0, kHeight * 0.5f, 0});
            pane->transform()->SetLocalScale({kWidth, kHeight, kPaneDepth});
            auto* glass = pane->AddComponent<MeshRenderer>();
            glass->mesh = cube;
            glass->SetSharedMaterial(FinaleLook::WallGlass());
            glass->castShadows = false;

            // The shards tile the pane; they only show (FlyingDebris), hidden until the smash.
            GameObject* shards = GameObject::Create("Shards", root.transform());
            auto* flight = shards->AddComponent<FlyingDebris>();
            flight->drag = 0.3f;
            flight->restHeight = kPaneDepth * 0.5f;
            // One slot is 16 / 4 = 4 wide and 52 / 8 = 6.5 high.
            const float w = kWidth / kShardColumns, h = kHeight / kShardRows;
            for (int row = 0; row < kShardRows; ++row)
                for (int col = 0; col < kShardColumns; ++col) {
                    GameObject* shard = GameObject::Create("Shard", shards->transform());
                    // Slot centres: columns 0 to 3 land at x -6, -2, 2 and 6, rows 0 to 7 at y
                    // 3.25 up to 48.75, so the slots cover the pane exactly.
                    shard->transform()->SetLocalPosition({(static_cast<float>(col) + 0.5f) * w - kWidth * 0.5f,
                                                          (static_cast<float>(row) + 0.5f) * h, 0});
                    // The scale goes on this child, so the shard transform handed to FlyingDebris
                    // below is not stretched. The look measures 4 x 0.25 = 1 by 6.5 x 0.25 =
                    // 1.625.
                    GameObject* look = GameObject::Create("Look", shard->transform());
                    // Much smaller than its slot: the burst reads as a glitter of splinters
                    // and never as sheets of glass across the screen.
                    look->transform()->SetLocalScale({w * kShardLook, h * kShardLook, kPaneDepth});
                    auto* r = look->AddComponent<MeshRenderer>();
                    r->mesh = cube;
                    r->SetSharedMaterial(FinaleLook::WallShard());
                    r->castShadows = false;
                    look->AddComponent<ShardSight>();
                    flight->pieces.push_back(shard->transform());
                }
            shards->SetActive(false);
            // A sill across the road marks the wall where the nearly clear pane does not.
            GameObject* sill = GameObject::Create("Sill", root.transform());
            sill->transform()->SetLocalPosition({0, 0.15f, 0});
            sill->transform()->SetLocalScale({kWidth, 0.3f, 0.5f});
            auto* sillLook = sill->AddComponent<MeshRenderer>();
            sillLook->mesh = cube;
            sillLook->SetSharedMaterial(FinaleLook::WallFrame());
            for (float side : {-1.0f, 1.0f}) {
                GameObject* post = GameObject::Create("Post", root.transform());
                post->transform()->SetLocalPosition({side * kWidth * 0.5f, kHeight * 0.5f, 0});
                post->transform()->SetLocalScale({0.5f, kHeight, 0.5f});
                auto* r = post->AddComponent<MeshRenderer>();
                r->mesh = cube;
                r->SetSharedMaterial(FinaleLook::WallFrame());
            }

            GameObject* labelObject = GameObject::Create("Label", root.transform());
            // Low by the left post, beside the platforms rather than on them, and below the
            // flight rather than across it.
            labelObject->transform()->SetLocalPosition({-kWidth * 0.5f + 1.9f, 2.5f, -0.2f});
            auto* label = labelObject->AddComponent<TextMesh>();
            label->characterSize = 2.0f;
            label->color = {1.0f, 0.95f, 0.4f, 1};

            auto* wall = root.AddComponent<EndWall>();
            wall->txt = label;
            wall->glass = glass;
            wall->shards = shards;
            wall->shardFlight = flight;
        }};
}
