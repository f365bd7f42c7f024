// The camera finds the character's renderers from a kept copy of its hierarchy: after every kind
// of change to the live objects the copy must list what the live walk lists, in its order.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/KeptRendererTree.h"
#include "tests/support/SceneFixture.h"

using engine::GameObject;
using engine::MeshRenderer;

namespace {
// Runs one live hierarchy through a list of changes and, after each, compares the list the kept
// tree collects with a fresh walk from the same root. The changes build on each other, and one
// tree and one output vector serve the whole run, so each step tests an update of the existing
// copy and not a first build.
class KeptRendererTreeTest : public SceneFixture {};

GameObject* Part(const std::string& name, GameObject* parent, bool renderer = true) {
    GameObject* go = GameObject::Create(name, parent->transform());
    if (renderer) go->AddComponent<MeshRenderer>();
    return go;
}
}  // namespace

TEST_F(KeptRendererTreeTest, ListsWhatTheLiveWalkListsAfterEveryChange) {
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<MeshRenderer>();
    GameObject* skins = Part("Skins", root, false);
    GameObject* a = Part("A", skins);
    GameObject* b = Part("B", skins);
    Part("A1", a);
    Part("B1", b);
    // B is hidden before the first Collect, so the copy is first built with a hidden branch, B
    // with B1 under it.
    b->SetActive(false);

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The order matters: the destroyed renderer on skins exists only because an earlier change
    // added it, and the move takes B1, b's first child, over to a.
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"a hidden skin shown, the other hidden",
         [&] {
             b->SetActive(true);
             a->SetActive(false);
         }},
        {"a child added under a shown object", [&] { Part("B2", b); }},
        {"a renderer added to an object that had none", [&] { skins->AddComponent<MeshRenderer>(); }},
        {"a child added under a hidden object, then shown",
         [&] {
             Part("A2", a);
             a->SetActive(true);
         }},
        {"siblings reordered", [&] { b->transform()->SetAsFirstSibling(); }},
        {"a part moved to another parent", [&] { b->transform()->GetChild(0)->SetParent(a->transform()); }},
        {"a part destroyed",
         [&] {
             engine::Destroy(a->transform()->GetChild(0)->gameObject());
             Step();
         }},
        {"a renderer destroyed, its object kept",
         [&] {
             engine::Destroy(skins->GetComponent<MeshRenderer>());
             Step();
         }},
        {"a renderer switched off (listed, the caller asks whether it shows)",
         [&] { root->GetComponent<MeshRenderer>()->SetEnabled(false); }},
        {"the root hidden", [&] { root->SetActive(false); }},
        {"the root shown again", [&] { root->SetActive(true); }},
    };
    KeptRendererTree tree;
    std::vector<MeshRenderer*> kept;
    for (const Change& c : changes) {
        c.make();
        // Kept still holds the previous answer here, and vector equality checks length and order,
        // so Collect has to replace the contents; appending would fail on the second call.
        tree.Collect(*root, kept);
        EXPECT_EQ(kept, root->GetComponentsInChildren<MeshRenderer>()) << c.what;
        // Asked again with nothing changed, the copy answers the same.
        tree.Collect(*root, kept);
        EXPECT_EQ(kept, root->GetComponentsInChildren<MeshRenderer>()) << c.what << ", asked twice";
    }
}
