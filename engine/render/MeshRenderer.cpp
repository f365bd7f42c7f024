#include "MeshRenderer.h"

#include <algorithm>

#include "../core/GameObject.h"
#include "../core/Transform.h"
#include "RenderRegistry.h"

namespace engine {

namespace {
bool SameBox(const Bounds& a, const Bounds& b) {
    return a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
           a.extents.x == b.extents.x && a.extents.y == b.extents.y && a.extents.z == b.extents.z;
}
}  // namespace

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
    instance_.reset();
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (instance_ && !sharedMaterials.empty() && sharedMaterials[0] == instance_) return instance_;
    if (sharedMaterials.empty() || !sharedMaterials[0]) return nullptr;
    instance_ = Material::Instantiate(*sharedMaterials[0]);
    sharedMaterials[0] = instance_;
    return instance_;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(m);
    else
        sharedMaterials[0] = m;
    instance_ = std::move(m);
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds{transform()->position(), Vec3{}};
    const Bounds& lb = mesh->bounds();
    // The box is a function of the mesh's box and the world matrix, and the matrix changes only
    // with the transform's version (its own moves and those above it).
    const Transform* t = transform();
    const uint64_t version = t->version();
    if (cachedMesh_ == mesh.get() && cachedTransform_ == t && cachedVersion_ == version &&
        SameBox(cachedMeshBounds_, lb))
        return cachedBounds_;
    const Matrix4& w = t->localToWorldMatrix();
    Vec3 lo = lb.min(), hi = lb.max();
    Bounds out;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        Vec3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vec3 p = w.MultiplyPoint(c);
        if (first) {
            out.SetMinMax(p, p);
            first = false;
        } else {
            out.Encapsulate(p);
        }
    }
    cachedBounds_ = out;
    cachedMeshBounds_ = lb;
    cachedMesh_ = mesh.get();
    cachedTransform_ = t;
    cachedVersion_ = version;
    return out;
}

bool MeshRenderer::isVisible() const {
    return enabled() && gameObject()->activeInHierarchy() && mesh && !mesh->triangles.empty() &&
           !sharedMaterials.empty() && sharedMaterials[0];
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return RenderRegistry<MeshRenderer>::list(); }

MeshRenderer::MeshRenderer() { RenderRegistry<MeshRenderer>::Add(this); }

MeshRenderer::~MeshRenderer() { RenderRegistry<MeshRenderer>::Remove(this); }

}  // namespace engine
