#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Bounds.h"
#include "Material.h"
#include "Mesh.h"
#include "engine/core/Component.h"

namespace engine {

/// Draws a mesh with its materials at its object's transform while enabled and active. One
/// material per renderer is the rule here (extra entries are ignored by the GL backend except
/// the first). Holds the mesh and materials shared; owned by its object.
class MeshRenderer final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    /// The materials as assigned (shared with every other renderer that uses them).
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    /// The first shared material, or null.
    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    /// This renderer's own copy of the first material, made on the first call (a copy of the
    /// shared one at that moment); later calls return the same copy. Changing it changes
    /// only this renderer. Null when there is no material.
    std::shared_ptr<Material> material();
    /// Replaces the first material with this one, treated as the renderer's own.
    void SetMaterial(std::shared_ptr<Material> m);

    /// The mesh bounds through the object's world matrix (an enclosing axis-aligned box).
    Bounds bounds() const;
    /// Visible: enabled, on an active object, with a mesh and a material.
    bool isVisible() const;

    /// Every MeshRenderer alive, in creation order (the renderer's draw list; entries skip
    /// disabled ones themselves). Valid until a renderer is created or destroyed.
    static const std::vector<MeshRenderer*>& All();

    MeshRenderer();
    ~MeshRenderer() override;

private:
    std::shared_ptr<Material> instance_;
    // The last world box and what it was made from: the camera and the shards' sight ask for
    // the same unmoved boxes many times a step.
    mutable Bounds cachedBounds_;
    mutable Bounds cachedMeshBounds_;
    mutable const Mesh* cachedMesh_ = nullptr;
    mutable const Transform* cachedTransform_ = nullptr;
    mutable uint64_t cachedVersion_ = 0;
};

}  // namespace engine
