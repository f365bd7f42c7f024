#pragma once
// The mesh renderers in an object's active hierarchy, in the order
// GameObject::GetComponentsInChildren<MeshRenderer>() lists them, from a kept copy of the
// hierarchy. The camera measures the character's shown meshes every step, and walking the live
// objects to find them (the character carries all its skins, one shown) cost more than the
// measuring. Every object the walk enters is checked against the kept copy (its children and
// components, pointer for pointer) before the copy is trusted below it; any difference takes the
// copy again from the live objects, so a changed hierarchy gives the same list as the live walk.
// While no hierarchy anywhere has changed, the last list is handed out again without a walk.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

class KeptRendererTree {
public:
    /// Clears `out` and fills it with the renderers below `root` (root included), skipping
    /// inactive objects and everything below them.
    void Collect(const engine::GameObject& root, std::vector<engine::MeshRenderer*>& out) { out = Renderers(root); }
    /// The same list, kept here: valid until the next call.
    const std::vector<engine::MeshRenderer*>& Renderers(const engine::GameObject& root);

private:
    struct Node {
        uint32_t end;  // one past the last node of this object's subtree
        uint32_t firstChild, childCount;
        uint32_t firstComponent, componentCount;
    };
    void Retake(const engine::GameObject& root, std::vector<engine::MeshRenderer*>& out);
    void Take(const engine::GameObject& object);
    bool Walk(uint32_t node, const engine::GameObject& object, std::vector<engine::MeshRenderer*>& out) const;

    std::vector<Node> nodes_;
    std::vector<const engine::Transform*> children_;
    std::vector<const engine::Component*> components_;
    // The component as a renderer, or null, beside each kept component.
    std::vector<engine::MeshRenderer*> renderers_;
    const engine::GameObject* root_ = nullptr;
    // The last list handed out, and the hierarchy changes counted when it was made.
    std::vector<engine::MeshRenderer*> list_;
    bool listed_ = false;
    uint64_t listedAt_ = 0;
};
