#include "KeptRendererTree.h"

#include <cstddef>
#include <memory>

using engine::Component;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Transform;

const std::vector<MeshRenderer*>& KeptRendererTree::Renderers(const GameObject& root) {
    // No hierarchy anywhere has changed since the last list was made for this root: it stands.
    const uint64_t changes = GameObject::structureChanges();
    if (root_ == &root && listed_ && changes == listedAt_) return list_;
    listed_ = false;
    list_.clear();
    if (!root.activeInHierarchy()) return list_;
    if (!(root_ == &root && !nodes_.empty() && Walk(0, root, list_))) Retake(root, list_);
    listed_ = true;
    listedAt_ = changes;
    return list_;
}

void KeptRendererTree::Retake(const GameObject& root, std::vector<MeshRenderer*>& out) {
    // First use or a changed hierarchy: take the copy again, then walk it (it matches now).
    nodes_.clear();
    children_.clear();
    components_.clear();
    renderers_.clear();
    root_ = &root;
    Take(root);
    out.clear();
    Walk(0, root, out);
}

void KeptRendererTree::Take(const GameObject& object) {
    const uint32_t index = static_cast<uint32_t>(nodes_.size());
    const std::vector<Transform*>& kids = object.transform()->children();
    const auto& comps = object.components();
    nodes_.push_back({0, static_cast<uint32_t>(children_.size()), static_cast<uint32_t>(kids.size()),
                      static_cast<uint32_t>(components_.size()), static_cast<uint32_t>(comps.size())});
    for (Transform* c : kids) children_.push_back(c);
    for (const std::unique_ptr<Component>& c : comps) {
        components_.push_back(c.get());
        renderers_.push_back(dynamic_cast<MeshRenderer*>(c.get()));
    }
    // Inactive parts are kept too: a skin shown later is then walked from the copy as well.
    for (Transform* c : kids) Take(*c->gameObject());
    nodes_[index].end = static_cast<uint32_t>(nodes_.size());
}

bool KeptRendererTree::Walk(uint32_t index, const GameObject& object, std::vector<MeshRenderer*>& out) const {
    const Node& node = nodes_[index];
    const auto& comps = object.components();
    if (comps.size() != node.componentCount) return false;
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() != components_[node.firstComponent + i]) return false;
    const std::vector<Transform*>& kids = object.transform()->children();
    if (kids.size() != node.childCount) return false;
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i] != children_[node.firstChild + i]) return false;
    for (size_t i = 0; i < comps.size(); ++i)
        if (MeshRenderer* r = renderers_[node.firstComponent + i]) out.push_back(r);
    uint32_t child = index + 1;
    for (const Transform* c : kids) {
        // An inactive object shows nothing below it: its part of the copy is stepped over.
        const GameObject& g = *c->gameObject();
        if (g.activeInHierarchy() && !Walk(child, g, out)) return false;
        child = nodes_[child].end;
    }
    return true;
}
